#!/usr/bin/env bash
# Builds the update system's libFuzzer targets with clang into build-fuzz-update/ and runs one of
# them: update/fuzz/run.sh packed_file|ipc_message|setup_script [seconds]. Exits non-zero when the fuzzer finds a crash.
# BUILD_DIR and JOBS override the defaults.
set -euo pipefail
cd "$(dirname "$0")/../.."
target="${1:?usage: update/fuzz/run.sh <packed_file|ipc_message|setup_script> [seconds]}"
seconds="${2:-60}"
build_dir="${BUILD_DIR:-build-fuzz-update}"
if [ ! -f "$build_dir/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDOVETTA_FUZZ=ON
fi
cmake --build "$build_dir" --target "fuzz_update_$target" update-pack -j "${JOBS:-3}"
corpus="$build_dir/corpus-update-$target"
mkdir -p "$corpus"
if [ "$target" = packed_file ] && [ -z "$(ls -A "$corpus")" ]; then
  # Seeds: small packed files made by update-pack's own code path at two levels.
  printf 'abc' > "$corpus/.src"
  "$build_dir/bin/update-pack" pack --level 6 "$corpus/.src" "$corpus/seed-abc" || true
  printf '' > "$corpus/.src"
  "$build_dir/bin/update-pack" pack --level 0 "$corpus/.src" "$corpus/seed-empty" || true
  rm -f "$corpus/.src"
fi
if [ "$target" = ipc_message ] && [ -z "$(ls -A "$corpus")" ]; then
  # Seeds: an empty frame and one with a sender, a recipient and one byte of data.
  printf '\1\0\0\0\0\0\0\0\0\0\0\0\345\164\372\5\0\0\0\0' > "$corpus/seed-empty"
  printf '\2\0\0\0\2\0\0\0A\0\2\0\0\0B\0\6\314\370\13\1\0\0\0\3' > "$corpus/seed-texts"
fi
if [ "$target" = setup_script ] && [ -z "$(ls -A "$corpus")" ]; then
  printf '%s' '<?xml version="1.0"?><STRUCT><MainURL>u</MainURL><STRUCTUREITEM><Name>bin</Name><SpecialDir>[FenwaDir]</SpecialDir><Dir><Items><STRUCTITEM><Name>a&#x26;b.dll</Name><FileInfo><Size>1</Size><CompareMode>fcmDate</CompareMode><OSDep><WinNT>True</WinNT></OSDep></FileInfo><ExecModule><Items><EXECMODULE><Name>RegCOMServer</Name><Param0>%URL%</Param0></EXECMODULE></Items></ExecModule></STRUCTITEM></Items></Dir></STRUCTUREITEM></STRUCT>' > "$corpus/seed-script"
fi
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
exec "$build_dir/bin/fuzz_update_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$build_dir/" "$corpus"
