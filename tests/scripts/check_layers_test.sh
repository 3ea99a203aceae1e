#!/usr/bin/env bash
# The layer check on a copy of the tree: it passes as the tree is, and each deliberately wrong
# include (or dependency) makes it fail, naming the place.
set -u
cd "$(dirname "$0")/../.."
check=scripts/check_layers.py
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fresh_copy() {
    rm -rf "$work/tree"
    mkdir -p "$work/tree"
    git ls-files -co --exclude-standard engine framework game app | grep -v '^build/' |
        tar -cf - -T - | tar -xf - -C "$work/tree"
}

# expect_fail NAME FILE TEXT WANT: append TEXT to FILE of a fresh copy; the check must fail
# and print WANT.
expect_fail() {
    local name=$1 file=$2 text=$3 want=$4
    fresh_copy
    mkdir -p "$(dirname "$work/tree/$file")"
    printf '%s\n' "$text" >> "$work/tree/$file"
    local out rc
    out=$(python3 "$check" "$work/tree" 2>&1); rc=$?
    if [ "$rc" -ne 1 ] || ! grep -qF -- "$want" <<< "$out"; then
        echo "FAIL $name: exit $rc, wanted '$want' in:"; echo "$out" | head -5
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

fresh_copy
if out=$(python3 "$check" "$work/tree" 2>&1); then echo "ok   the tree passes"; else
    echo "FAIL the tree does not pass:"; echo "$out" | head -20; failures=$((failures + 1)); fi

expect_fail "render includes ui" engine/render/camera.cpp '#include "engine/ui/canvas.h"' \
    'engine/render/camera.cpp:'
expect_fail "render includes ui (rule)" engine/render/camera.cpp '#include "engine/ui/canvas.h"' \
    'never includes engine/ui/'
expect_fail "engine includes framework" engine/core/object.cpp '#include "framework/core/trigger.h"' \
    'engine/core/object.cpp:'
expect_fail "framework includes game" framework/core/hooks.cpp '#include "game/level_manager.h"' \
    'framework/ never includes game/'
expect_fail "framework includes app" framework/saves/save_record.cpp '#include "app/runner.h"' \
    'framework/ never includes app/'
expect_fail "saves includes variables (undeclared)" framework/saves/save_record.cpp \
    '#include "framework/variables/variable.h"' 'of orvane_variables, which orvane_saves does not declare'
expect_fail "kernel includes the catalogue" framework/core/trigger.h \
    '#include "framework/catalogue/flow_actions.h"' 'of orvane_catalogue, which orvane_core does not declare'
expect_fail "the kernel includes the renderer" framework/core/trigger.cpp \
    '#include "engine/render/camera.h"' 'of engine_render, which orvane_core does not declare'
expect_fail "a header outside every library" framework/core/trigger.cpp \
    '#include "framework/nowhere/thing.h"' 'which belongs to no library'

# A library added later is held to its own declaration.
fresh_copy
mkdir -p "$work/tree/framework/newpart"
printf '#include "framework/catalogue/flow_actions.h"\n' > "$work/tree/framework/newpart/part.cpp"
echo 'busdefense_module(orvane_newpart newpart DEPS orvane_core)' >> "$work/tree/framework/CMakeLists.txt"
out=$(python3 "$check" "$work/tree" 2>&1); rc=$?
if [ "$rc" -eq 1 ] && grep -qF 'framework/newpart/part.cpp:1: includes framework/catalogue/flow_actions.h of orvane_catalogue, which orvane_newpart does not declare' <<< "$out"; then
    echo "ok   a new library is checked"; else echo "FAIL a new library is checked: $out"; failures=$((failures + 1)); fi
sed -i 's/busdefense_module(orvane_newpart newpart DEPS orvane_core)/busdefense_module(orvane_newpart newpart DEPS orvane_catalogue)/' "$work/tree/framework/CMakeLists.txt"
if out=$(python3 "$check" "$work/tree" 2>&1); then echo "ok   a new library that declares what it uses passes"; else
    echo "FAIL a new library that declares what it uses: $out"; failures=$((failures + 1)); fi

# A cycle among the declared dependencies.
fresh_copy
sed -i 's/busdefense_module(engine_core core DEPS Threads::Threads)/busdefense_module(engine_core core DEPS Threads::Threads engine_ui)/' \
    "$work/tree/engine/CMakeLists.txt"
out=$(python3 "$check" "$work/tree" 2>&1); rc=$?
if [ "$rc" -eq 1 ] && grep -qF 'depend on one another in a cycle: engine_core -> engine_ui' <<< "$out"; then
    echo "ok   a dependency cycle fails"; else echo "FAIL a dependency cycle: $out"; failures=$((failures + 1)); fi

[ "$failures" -eq 0 ]
