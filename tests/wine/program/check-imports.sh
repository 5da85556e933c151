#!/usr/bin/env bash
# What orvatel.exe asks of the Windows loader.
# - At start it imports only DLLs that Windows itself ships and keeps in its
#   list of known DLLs: anything else (the compiler's runtime DLLs, say) would
#   make it fail to start on a machine that lacks them. The common controls
#   and the file dialogs are not among them: they are delay-loaded, at their
#   first use, after the program has restricted where DLLs come from.
# - Its load configuration restricts the DLLs its imports pull in to the
#   system's folder (DependentLoadFlags = LOAD_LIBRARY_SEARCH_SYSTEM32).
# - It is a console program in both modes, and its manifest asks for the
#   common controls of version 6.
# - It is loaded at a random address, anywhere in the 64-bit space (ASLR with
#   high entropy), and its data never runs as code (NX).
#
#   check-imports.sh OBJDUMP PROGRAM.exe
set -euo pipefail
objdump=$1 program=$2
loaded_at_start=(KERNEL32.dll USER32.dll GDI32.dll msvcrt.dll)
readonly dependent_load_flags_offset=$((0x4E)) system32_only=0800

headers=$("$objdump" -p "$program")
mapfile -t imported < <(sed -n 's/^\s*DLL Name: //p' <<<"$headers" | sort -u)
echo "imports: ${imported[*]}"
((${#imported[@]} > 0)) || { echo "FAILED: no imports found in $program"; exit 1; }
status=0
for dll in "${imported[@]}"; do
  known=0
  for ok in "${loaded_at_start[@]}"; do [[ ${dll,,} == "${ok,,}" ]] && known=1; done
  ((known)) || { echo "FAILED: $program imports $dll when it starts"; status=1; }
done
grep -Eq '^Subsystem\s+00000003' <<<"$headers" || { echo "FAILED: $program is not a console program"; status=1; }
# The manifest is stored as text in the resources.
[[ $(strings -a "$program") == *'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"'* ]] ||
  { echo "FAILED: no manifest asking for the common controls in $program"; status=1; }

for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
  grep -Eq "^\s+$flag\s*$" <<<"$headers" || { echo "FAILED: $program is built without $flag"; status=1; }
done

# The load configuration's directory entry, and the two bytes of the field in
# the image (a little-endian 16-bit number).
read -r config_rva config_size < <(sed -n 's/^Entry a \([0-9a-f]*\) \([0-9a-f]*\) Load Configuration Directory$/\1 \2/p' <<<"$headers")
image_base=$(sed -n 's/^ImageBase\s*\([0-9a-f]*\)$/\1/p' <<<"$headers")
if ((16#${config_rva:-0} == 0 || 16#${config_size:-0} <= dependent_load_flags_offset + 1)); then
  echo "FAILED: $program has no load configuration covering DependentLoadFlags (entry: ${config_rva:-none} ${config_size:-none})"
  status=1
else
  field=$((16#$image_base + 16#$config_rva + dependent_load_flags_offset))
  bytes=$("$objdump" -s --start-address=$field --stop-address=$((field + 2)) "$program" |
    sed -n 's/^ [0-9a-f]* \([0-9a-f]\{4\}\) .*/\1/p')
  flags=${bytes:2:2}${bytes:0:2}
  echo "DependentLoadFlags: ${flags:-none}"
  [[ $flags == "$system32_only" ]] ||
    { echo "FAILED: DependentLoadFlags is ${flags:-unreadable}, not $system32_only (system folder only)"; status=1; }
fi
exit $status
