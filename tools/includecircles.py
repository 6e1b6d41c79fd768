#!/usr/bin/env python3
"""Lists include circles among units (a unit is the .h and .cpp of one stem;
A -> B when A's header or source includes B's header) and includes that run
against the floors (programs -> common -> platform; inside platform, ui may
use text and db, never the other way). Exits 1 when a circle is found.

Usage: tools/includecircles.py [ROOT [FOLDER...]]   (not run by CI)"""
import os, re, sys
root = sys.argv[1] if len(sys.argv) > 1 else '.'
dirs = sys.argv[2:] or ['common', 'platform', 'offerdesk', 'layoutplanner', 'orderextractor']
inc = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
edges = {}
for d in dirs:
    for dp, _, fs in os.walk(os.path.join(root, d)):
        for f in fs:
            if not f.endswith(('.h', '.cpp')): continue
            path = os.path.relpath(os.path.join(dp, f), root)
            unit = os.path.splitext(path)[0]
            edges.setdefault(unit, set())
            for m in inc.findall(open(os.path.join(root, path), errors='replace').read()):
                if not m.endswith('.h'): continue
                tgt = os.path.splitext(m)[0]
                if not os.path.exists(os.path.join(root, m)):
                    cand = os.path.normpath(os.path.join(os.path.dirname(path), m))
                    if os.path.exists(os.path.join(root, cand)): tgt = os.path.splitext(cand)[0]
                    else: continue
                if tgt != unit: edges[unit].add(tgt)
# Tarjan SCC
idx, low, st, on, out, n = {}, {}, [], set(), [], [0]
sys.setrecursionlimit(10000)
def sc(v):
    idx[v] = low[v] = n[0]; n[0] += 1; st.append(v); on.add(v)
    for w in edges.get(v, ()):
        if w not in edges: continue
        if w not in idx: sc(w); low[v] = min(low[v], low[w])
        elif w in on: low[v] = min(low[v], idx[w])
    if low[v] == idx[v]:
        comp = []
        while True:
            w = st.pop(); on.discard(w); comp.append(w)
            if w == v: break
        if len(comp) > 1: out.append(sorted(comp))
for v in sorted(edges):
    if v not in idx: sc(v)
for c in out:
    print('circle:', ' '.join(c))
    for a in c:
        for b in sorted(edges[a]):
            if b in c: print('   ', a, '->', b)
# floors
def floor(u):
    if u.startswith('platform/'): return 0  # ui over text/db is checked below
    if u.startswith('common/'): return 1
    return 2
for a in sorted(edges):
    for b in sorted(edges[a]):
        if b in edges and floor(b) > floor(a): print('floor:', a, '->', b)
        if a.startswith('platform/text') or a.startswith('platform/db'):
            if b.startswith('platform/ui'): print('floor:', a, '->', b)
sys.exit(1 if out else 0)
