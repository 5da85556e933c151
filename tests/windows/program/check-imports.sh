#!/usr/bin/env bash
# orvatel.exe may import only DLLs that Windows itself ships: the system's own
# libraries and the C runtime. Anything else (the compiler's runtime DLLs, say)
# would make the program fail to start on a machine that lacks them. It is a
# console program in both modes, and its manifest asks for the common controls
# of version 6.
#
#   check-imports.sh OBJDUMP PROGRAM.exe
set -euo pipefail
objdump=$1 program=$2
allowed=(KERNEL32.dll USER32.dll GDI32.dll COMCTL32.dll COMDLG32.dll SHELL32.dll msvcrt.dll)

headers=$("$objdump" -p "$program")
mapfile -t imported < <(sed -n 's/^\s*DLL Name: //p' <<<"$headers" | sort -u)
echo "imports: ${imported[*]}"
((${#imported[@]} > 0)) || { echo "FAILED: no imports found in $program"; exit 1; }
status=0
for dll in "${imported[@]}"; do
  known=0
  for ok in "${allowed[@]}"; do [[ ${dll,,} == "${ok,,}" ]] && known=1; done
  ((known)) || { echo "FAILED: $program imports $dll, which Windows does not ship"; status=1; }
done
grep -Eq '^Subsystem\s+00000003' <<<"$headers" || { echo "FAILED: $program is not a console program"; status=1; }
# The manifest is stored as text in the resources.
[[ $(strings -a "$program") == *'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"'* ]] ||
  { echo "FAILED: no manifest asking for the common controls in $program"; status=1; }
exit $status
