#!/usr/bin/env bash
# Runs scripts/check-layering over a small tree of three modules, once per case with one line added, and
# compares everything it reports with the one line the case expects (none: the tree passes).
set -euo pipefail
script="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-layering"
base=$(mktemp -d)
trap 'rm -rf "$base"' EXIT

# Base: a bare INTERFACE library over its own files and two libraries over its folders. Low ranks A and B
# together below C; High builds on Low and links BaseLog as a library.
mkdir -p "$base/tree"/{Base/Text,Base/Log,Low/A,Low/B,Low/C,High/X,High/Y}
cat >"$base/tree/Base/CMakeLists.txt" <<'EOF'
add_library(BaseCore INTERFACE)
vantiro_module(BaseText DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/Text DEPENDS BaseCore)
vantiro_module(BaseLog DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/Log
    DEPENDS BaseCore)
EOF
cat >"$base/tree/Low/CMakeLists.txt" <<'EOF'
vantiro_module(Low DEPENDS BaseText # not BaseLog: High links that one)
    LAYERS "A B" C)
EOF
cat >"$base/tree/High/CMakeLists.txt" <<'EOF'
vantiro_module(High DEPENDS Low LIBRARIES Threads::Threads BaseLog LAYERS X Y)
EOF
for file in Base/Core.hpp Base/Text/T.hpp Base/Log/L.hpp Low/LowModule.hpp Low/A/a.hpp Low/B/b.hpp Low/C/c.hpp \
    High/X/x.hpp High/Y/y.cpp; do
    echo '#pragma once' >"$base/tree/$file"
done

# label | file | line added to it | the one line reported, or nothing
cases=(
    'a folder on one below|Low/C/c.hpp|#include "Low/A/a.hpp"|'
    'a folder on its own rank|Low/A/a.hpp|#include "Low/B/b.hpp"|Low/A/a.hpp:2: A includes B, which is not below it in the LAYERS of Low'
    'a folder on one above|Low/A/a.hpp|  #  include "Low/C/c.hpp"|Low/A/a.hpp:2: A includes C, which is not below it in the LAYERS of Low'
    'a top-level file on a folder|Low/LowModule.hpp|#include "Low/C/c.hpp"|'
    'a folder on a top-level file|Low/C/c.hpp|#include "Low/LowModule.hpp"|Low/C/c.hpp:2: C includes Low/LowModule.hpp, which sits above every folder of Low'
    'a module through a module it links|High/Y/y.cpp|#include "Base/Text/T.hpp"|'
    'the bare library through two links|High/Y/y.cpp|#include "Base/Core.hpp"|'
    'a module among LIBRARIES|High/X/x.hpp|#include "Base/Log/L.hpp"|'
    'a module it does not link|Low/A/a.hpp|#include "Base/Log/L.hpp"|Low/A/a.hpp:2: Low includes BaseLog, which it does not build on'
    'a neighbour in the same folder tree|Base/Text/T.hpp|#include "Base/Log/L.hpp"|Base/Text/T.hpp:2: BaseText includes BaseLog, which it does not build on'
    'a module above|Low/C/c.hpp|#include "High/X/x.hpp"|Low/C/c.hpp:2: Low includes High, which it does not build on'
    'a path of no module|High/Y/y.cpp|#include "Elsewhere/e.hpp"|High/Y/y.cpp:2: High includes Elsewhere/e.hpp, which belongs to no module'
    'a folder without a rank|Low/D/d.cpp|// new|Low/CMakeLists.txt: folder Low/D has no place in the LAYERS of Low'
    'a rank without a folder|High/CMakeLists.txt|vantiro_module(HighExtra DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/Extra LAYERS Z)|High/CMakeLists.txt: LAYERS of HighExtra names Z, which holds no sources of it'
)

failed=0
for entry in "${cases[@]}"; do
    IFS='|' read -r label file line expected <<<"$entry"
    tree="$base/case"
    rm -rf "$tree"
    cp -r "$base/tree" "$tree"
    mkdir -p "$(dirname "$tree/$file")"
    echo "$line" >>"$tree/$file"
    reported=$("$script" "$tree" 2>&1) && passed=yes || passed=no
    [[ -z $expected ]] && should_pass=yes || should_pass=no
    if [[ $reported != "$expected" || $passed != "$should_pass" ]]; then
        echo "$label: expected '${expected:-a pass}', got '${reported:-a pass}' (passed: $passed)"
        failed=$((failed + 1))
    fi
done
echo "$((${#cases[@]} - failed)) passed, $failed failed"
((failed == 0))
