#!/usr/bin/env bash
# Regenerates the pinyin and lunar-calendar tables under common/generated/ from ICU.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(mktemp -d)
g++ -std=c++20 -O2 -o "$out/gen_text_tables" tools/gen_text_tables.cpp $(pkg-config --cflags --libs icu-uc icu-i18n)
"$out/gen_text_tables" common/generated/pinyin_tables.inc common/generated/lunar_tables.inc
rm -rf "$out"
