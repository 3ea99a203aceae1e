#!/usr/bin/env python3
"""Checks the includes of engine/, framework/, game/ and app/ against the module graph.

The rules are in scripts/layers.rules (one per line). The libraries and what they declare come
from the busdefense_module calls of the CMakeLists.txt files, so a new library is covered as soon
as it is declared. Prints every offending include as FILE:LINE and exits 1 when there is any.

Usage: check_layers.py [ROOT] [--rules FILE]
"""
import argparse
import os
import re
import sys

SOURCE_ROOTS = ("engine", "framework", "game", "app")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
MODULE_CALL = re.compile(r"\bbusdefense_module\s*\(([^)]*)\)", re.S)


class Module:
    def __init__(self, name, folder, deps, private_deps, where):
        self.name = name
        self.folder = folder  # relative to the root, ending in "/"
        self.deps = deps
        self.private_deps = private_deps
        self.where = where


def read_modules(root):
    """Every busdefense_module call under the source roots: target, folder, DEPS, PRIVATE_DEPS."""
    modules = {}
    for top in SOURCE_ROOTS:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs[:] = sorted(d for d in dirs if d != "build")
            if "CMakeLists.txt" not in files:
                continue
            path = os.path.join(folder, "CMakeLists.txt")
            with open(path, encoding="utf-8") as f:
                text = "\n".join(line.split("#", 1)[0] for line in f)
            for call in MODULE_CALL.finditer(text):
                words = call.group(1).split()
                if len(words) < 2:
                    continue
                name, sub = words[0], words[1]
                lists = {"DEPS": [], "PRIVATE_DEPS": []}
                current = None
                for w in words[2:]:
                    if w in lists:
                        current = lists[w]
                    elif current is not None:
                        current.append(w)
                rel = os.path.relpath(os.path.normpath(os.path.join(folder, sub)), root).replace(os.sep, "/")
                modules[name] = Module(name, rel.rstrip("/") + "/", lists["DEPS"], lists["PRIVATE_DEPS"],
                                       os.path.relpath(path, root))
    return modules


def public_closure(modules, name, seen=None):
    """The module and everything it passes on to those that link it (its DEPS, recursively)."""
    seen = set() if seen is None else seen
    if name in seen or name not in modules:
        return seen
    seen.add(name)
    for d in modules[name].deps:
        public_closure(modules, d, seen)
    return seen


def find_cycle(modules):
    """A dependency cycle among the modules as a list of names, or None."""
    state = {}

    def visit(name, path):
        state[name] = "open"
        for d in modules[name].deps + modules[name].private_deps:
            if d not in modules:
                continue
            if state.get(d) == "open":
                return path[path.index(d):] + [d]
            if d not in state:
                found = visit(d, path + [d])
                if found:
                    return found
        state[name] = "done"
        return None

    for name in sorted(modules):
        if name not in state:
            found = visit(name, [name])
            if found:
                return found
    return None


def read_rules(path):
    rules = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            if words[0] == "deny" and len(words) == 3:
                rules.append(("deny", words[1], words[2]))
            elif words == ["declared"]:
                rules.append(("declared",))
            else:
                sys.exit(f"{path}:{number}: cannot read the rule '{line.strip()}'")
    return rules


def owner(modules, path):
    """The module whose folder holds the path (the deepest one), or None."""
    best = None
    for m in modules.values():
        if path.startswith(m.folder) and (best is None or len(m.folder) > len(best.folder)):
            best = m
    return best


def check(root, rules_path):
    modules = read_modules(root)
    rules = read_rules(rules_path)
    problems = []
    if any(r[0] == "declared" for r in rules):
        cycle = find_cycle(modules)
        if cycle:
            problems.append("the libraries depend on one another in a cycle: " + " -> ".join(cycle))
    allowed = {}
    for m in modules.values():
        names = {m.name}
        for d in m.deps + m.private_deps:
            public_closure(modules, d, names)
        allowed[m.name] = names

    for top in SOURCE_ROOTS:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs[:] = sorted(d for d in dirs if d != "build")
            for file in sorted(files):
                if not file.endswith(SOURCE_SUFFIXES):
                    continue
                rel = os.path.relpath(os.path.join(folder, file), root).replace(os.sep, "/")
                mine = owner(modules, rel)
                with open(os.path.join(folder, file), encoding="utf-8", errors="replace") as f:
                    lines = f.readlines()
                for number, line in enumerate(lines, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = match.group(1)
                    if not target.startswith(tuple(t + "/" for t in SOURCE_ROOTS)):
                        continue
                    where = f"{rel}:{number}"
                    for rule in rules:
                        if rule[0] == "deny" and rel.startswith(rule[1]) and target.startswith(rule[2]):
                            problems.append(f"{where}: includes {target}, but {rule[1]} never includes {rule[2]}")
                        elif rule[0] == "declared" and mine is not None:
                            theirs = owner(modules, target)
                            if theirs is None:
                                if not target.startswith(os.path.dirname(rel) + "/"):
                                    problems.append(f"{where}: includes {target}, which belongs to no library")
                            elif theirs.name not in allowed[mine.name]:
                                problems.append(f"{where}: includes {target} of {theirs.name}, which {mine.name} "
                                                f"does not declare ({mine.where})")
    return modules, problems


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Checks the includes against the module graph.")
    parser.add_argument("root", nargs="?", default=os.path.dirname(here))
    parser.add_argument("--rules", default=os.path.join(here, "layers.rules"))
    args = parser.parse_args()
    modules, problems = check(args.root, args.rules)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) against the module graph")
        return 1
    print(f"the includes of {len(modules)} libraries follow the module graph")
    return 0


if __name__ == "__main__":
    sys.exit(main())
