#!/usr/bin/env bash
# Checks the include graph of the program's folders:
#  - no file includes a header of a folder on a higher layer;
#  - no two files of the layered folders share a name (includes are by bare
#    file name, so a second one would be picked up by chance);
#  - no cycle between files, a .h and its .cpp counting as one file, except
#    the cycles listed in tools/layers-known-cycles.txt (one per line, the
#    files of the cycle separated by spaces), which are still to be broken.
#
#   tools/check-layers.sh [ROOT]   ROOT defaults to the source tree
#
# Prints every finding and exits 1 if there is one; prints a summary line
# and exits 0 otherwise.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
exec python3 - "$root" <<'PY'
import os
import re
import sys

root = sys.argv[1]

# Lowest first. A folder may include its own files and those of its layer
# and of the layers below it.
LAYERS = [
    ["imaging", "viewgeometry", "colour", "lang", "face"],
    ["photoview", "capture", "hairpicture", "ownhair"],
    ["controls"],
    ["composition", "colourpanel", "catalogue", "retouch", "printing"],
    ["consultation"],
    ["clients", "sheet"],
    ["app"],
]
layer_of = {folder: n for n, folders in enumerate(LAYERS) for folder in folders}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE = (".h", ".cpp")

problems = []
files = []
for folder in layer_of:
    path = os.path.join(root, folder)
    if not os.path.isdir(path):
        continue
    for name in sorted(os.listdir(path)):
        if name.endswith(SOURCE) and os.path.isfile(os.path.join(path, name)):
            files.append(folder + "/" + name)

# Folders with sources that no layer names: a new folder must be placed.
for entry in sorted(os.listdir(root)):
    path = os.path.join(root, entry)
    if entry in layer_of or entry.startswith(".") or not os.path.isdir(path):
        continue
    if entry in ("tests", "bench", "fuzz", "tools", "build", "salon", "packaging", "docs"):
        continue
    if entry.startswith("build"):
        continue
    if any(n.endswith(SOURCE) for n in os.listdir(path)):
        problems.append("folder without a layer: %s/" % entry)

where = {}
for f in files:
    base = os.path.basename(f)
    if base in where:
        problems.append("same file name in two folders: %s and %s" % (where[base], f))
    else:
        where[base] = f

def node(f):
    return os.path.splitext(f)[0]

edges = {}
count = 0
for f in files:
    folder = f.split("/")[0]
    with open(os.path.join(root, f), encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = where.get(os.path.basename(m.group(1)))
            if target is None:
                continue  # a system or generated header
            count += 1
            to_folder = target.split("/")[0]
            if layer_of[to_folder] > layer_of[folder]:
                problems.append("upward include: %s:%d includes %s" % (f, number, target))
            if node(target) != node(f):
                edges.setdefault(node(f), set()).add(node(target))

# Strongly connected components (iterative Tarjan): every component of more
# than one file is a cycle.
index, low, on_stack, stack, cycles = {}, {}, set(), [], []
counter = 0
for start in sorted({node(f) for f in files}):
    if start in index:
        continue
    work = [(start, iter(sorted(edges.get(start, ()))))]
    index[start] = low[start] = counter
    counter += 1
    stack.append(start)
    on_stack.add(start)
    while work:
        v, children = work[-1]
        advanced = False
        for w in children:
            if w not in index:
                index[w] = low[w] = counter
                counter += 1
                stack.append(w)
                on_stack.add(w)
                work.append((w, iter(sorted(edges.get(w, ())))))
                advanced = True
                break
            if w in on_stack:
                low[v] = min(low[v], index[w])
        if advanced:
            continue
        work.pop()
        if work:
            low[work[-1][0]] = min(low[work[-1][0]], low[v])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                cycles.append(sorted(component))

known = set()
known_file = os.path.join(root, "tools", "layers-known-cycles.txt")
if os.path.exists(known_file):
    with open(known_file, encoding="utf-8") as text:
        for line in text:
            line = line.split("#", 1)[0].split()
            if line:
                known.add(tuple(sorted(line)))

for cycle in sorted(cycles):
    if tuple(cycle) in known:
        print("known cycle, still to break: " + " ".join(cycle))
        known.discard(tuple(cycle))
    else:
        problems.append("file cycle: " + " -> ".join(cycle))
for cycle in sorted(known):
    problems.append("listed cycle no longer found (remove it from the list): " + " ".join(cycle))

for p in problems:
    print(p)
if problems:
    sys.exit(1)
print("layers: %d files, %d includes between them, no upward include, no new cycle" % (len(files), count))
PY
