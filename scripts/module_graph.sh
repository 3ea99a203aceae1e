#!/usr/bin/env bash
# Draws the library graph of the build into docs/module-graph.png: CMake's graphviz output
# (our libraries only), reduced to its direct layers with Graphviz's tred, drawn with dot.
# Fails when the graph has a cycle. Configures a scratch build folder; builds nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/module-graph.png}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/CMakeGraphVizOptions.cmake" <<'OPTIONS'
set(GRAPHVIZ_EXTERNAL_LIBS FALSE)
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
OPTIONS
cmake -S . -B "$work" -G Ninja -DBUSDEFENSE_TESTS=OFF -DBUSDEFENSE_BENCH=OFF -DBUSDEFENSE_PCH=OFF \
      --graphviz="$work/cmake.dot" > "$work/configure.log"

# Keep the static libraries (ours), coloured by layer; an edge points at what a library uses.
python3 - "$work/cmake.dot" > "$work/modules.dot" <<'PY'
import re, sys
nodes, edges = {}, []
for line in open(sys.argv[1]):
    n = re.match(r'\s*"(node\d+)" \[ label = "([^"]+)", shape = octagon \];', line)
    if n:
        nodes[n.group(1)] = n.group(2)
    e = re.match(r'\s*"(node\d+)" -> "(node\d+)"', line)
    if e:
        edges.append((e.group(1), e.group(2)))
colour = {"engine": "#dbe9f6", "orvane": "#dff2d8", "busdefense": "#fbe3c8"}
print('digraph modules {\n  rankdir=TB; nodesep=0.3; ranksep=0.45;')
print('  node [shape=box, style="rounded,filled", fontname="DejaVu Sans", fontsize=11];')
for key, name in sorted(nodes.items(), key=lambda kv: kv[1]):
    print(f'  "{name}" [fillcolor="{colour.get(name.split("_")[0], "white")}"];')
for a, b in sorted(set(edges)):
    if a in nodes and b in nodes:
        print(f'  "{nodes[a]}" -> "{nodes[b]}";')
print('}')
PY
if ! tred "$work/modules.dot" > "$work/reduced.dot" 2> "$work/tred.log" || grep -qi cycle "$work/tred.log"; then
    cat "$work/tred.log" >&2
    echo "the library graph has a cycle" >&2
    exit 1
fi
dot -Tpng -Gdpi=96 "$work/reduced.dot" -o "$out"
echo "wrote $out (no cycle)"
