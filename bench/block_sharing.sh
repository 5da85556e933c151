#!/usr/bin/env bash
# Times orvatel next to cp on file systems that share blocks between files (XFS
# and btrfs, each in an image mounted on a loop device), converting one sample
# file in the usual layout, and measures the used space each adds. cp (coreutils
# 9.1 or later) shares the blocks by default. Writes RESULTS/sharing.md; prints
# one line and writes no table where this machine cannot mount the images.
#   bench/block_sharing.sh ORVATEL FIXTURE_MAKER RESULTS SOUND_BYTES RUNS
set -euo pipefail
orvatel=$(realpath "$1") fixture=$(realpath "$2") results=$3 bytes=$4 runs=$5
MiB=$((1024 * 1024))

table=$results/sharing.md
rm -f "$table"
if [[ $(id -u) -ne 0 ]] || ! command -v mkfs.xfs mkfs.btrfs losetup >/dev/null; then
  echo "=== block sharing: skipped (needs root, mkfs.xfs and mkfs.btrfs to mount images)"
  exit 0
fi

work=$(mktemp -d)
mounted=
cleanup() {
  if [[ -n $mounted ]]; then umount "$mounted"; fi
  rm -rf "$work"
}
trap cleanup EXIT

used() {
  sync
  df -B1 --output=used "$1" | tail -1
}

{
  echo "| File system | Tool | Median time (s) | New space (MiB) |"
  echo "|---|---|---:|---:|"
} >"$work/table"
for kind in xfs btrfs; do
  image=$work/$kind.img root=$work/$kind
  mkdir "$root"
  # Room for the sample, its raw twin, and one copy's worth in case nothing is shared.
  truncate -s $((bytes * 3 + 512 * MiB)) "$image"
  case $kind in
    xfs) mkfs.xfs -q -f -m reflink=1 "$image" ;;
    btrfs) mkfs.btrfs -q -f "$image" ;;
  esac
  if ! mount -o loop "$image" "$root"; then
    echo "=== block sharing: skipped (cannot mount a $kind image here)"
    exit 0
  fi
  mounted=$root
  "$fixture" std "$root/in.iff" "$root/raw" "$bytes"
  rm "$root/raw"
  sync
  echo "=== block sharing on $kind: $(stat -c %s "$root/in.iff") bytes"
  hyperfine -N --style basic --warmup 1 --runs "$runs" --prepare "sh -c 'rm -f $root/out.wav; sync'" \
    --export-json "$work/$kind.json" \
    -n cp "cp $root/in.iff $root/out.wav" \
    -n orvatel "$orvatel $root/in.iff $root/out.wav"
  for tool in cp orvatel; do
    rm -f "$root/out.wav"
    before=$(used "$root")
    if [[ $tool == cp ]]; then cp "$root/in.iff" "$root/out.wav"; else "$orvatel" "$root/in.iff" "$root/out.wav" >/dev/null; fi
    grown=$(($(used "$root") - before))
    median=$(python3 -c "import json,sys; r={x['command']: x['median'] for x in json.load(open(sys.argv[1]))['results']}; print(f'{r[sys.argv[2]]:.3f}')" "$work/$kind.json" "$tool")
    echo "| $kind | $tool | $median | $(awk -v b="$grown" 'BEGIN { printf "%.2f", b / 1048576 }') |" >>"$work/table"
  done
  umount "$root"
  mounted=
  rm -f "$image"
done
cp "$work/table" "$table"
cat "$table"
