#!/usr/bin/env bash
# The module exports its interface and nothing else: the five C entry points unmangled, the pipe
# class's members mangled, and no internal helper.
set -euo pipefail
build=$1
module="$build/ziruzUvod.dbx"
symbols=$(nm -D --defined-only "$module" | awk '{print $3}')
demangled=$(nm -DC --defined-only "$module")
fail=0
for name in acrxEntryPoint acrxGetApiVersion convertDoubleDiameterToCString resetWpipesDictionaryMemory showWPIPEDBXDict; do
  grep -qx "$name" <<<"$symbols" || { echo "missing C export: $name"; fail=1; }
done
for member in 'ziruzUvod::set(' 'ziruzUvod::getStrDiam()' 'ziruzUvod::dwgOutFields(' 'ziruzUvod::gpDesc' \
              'AcSizeFlCountLines()' 'getAcSizeFlDiaString(int, double)'; do
  grep -qF "$member" <<<"$demangled" || { echo "missing C++ export: $member"; fail=1; }
done
# The pipe's private helpers and the reactor stay inside the module.
for hidden in 'ziruzUvod::replaceText(' 'ziruzUvod::moveEnd(' 'ziruzUvod::indexedCoordinate(' 'PipeTransientObjReactor'; do
  if grep -qF "$hidden" <<<"$demangled"; then echo "exported but private: $hidden"; fail=1; fi
done
# Internal helpers stay hidden: everything exported is an entry point, a pipe member, or one of
# the size and settings functions of the interface.
unexpected=$(awk '{ $1=""; $2=""; print substr($0,3) }' <<<"$demangled" |
  grep -vE '^(acrxEntryPoint|acrxGetApiVersion|convertDoubleDiameterToCString|resetWpipesDictionaryMemory|showWPIPEDBXDict)$' |
  grep -vE '^(ziruzUvod::|typeinfo for ziruzUvod|typeinfo name for ziruzUvod|vtable for ziruzUvod|AcSizeFlCountLines|convertStringDiameterToDouble|getAcSizeFlDiaString)' |
  grep -vE '^(_init|_fini|_edata|_end|__bss_start)$' |
  grep -vE '^(__odr_asan|std::)|^[a-z ]+ std::' || true)  # sanitizer markers, the standard library's inline variables and templates
if [ -n "$unexpected" ]; then
  echo "unexpected exports:"; echo "$unexpected"; fail=1
fi
[ $fail -eq 0 ] && echo "exports as expected"
exit $fail
