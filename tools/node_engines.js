// SPDX-License-Identifier: MIT
// Checks that this node is one that every package of an npm lockfile declares it runs on
// (its `engines.node`), before npm installs them and each test fails on its own:
//
//   node tools/node_engines.js LOCKFILE [VERSION]
//
// (VERSION: the node version to judge instead of this one.)
// Prints one line and exits with 1 when this node is outside a package's range. The ranges are
// read as npm writes them: alternatives joined by "||", each of comparators (>=, >, <=, <, =, none)
// on versions whose missing or x parts are wildcards, caret and tilde ranges, "A - B" ranges.
// Plain CommonJS of old Node, so that it runs on the node it judges.
'use strict';
const fs = require('fs');

// "18", "18.2", "18.x", "v18.20.4-pre" as [major, minor, patch], null for each part not given.
function parse(text) {
  const m = /^v?(\d+|[xX*])?(?:\.(\d+|[xX*]))?(?:\.(\d+|[xX*]))?(?:[-+].*)?$/.exec(text);
  if (!m) throw new Error(`cannot read the version "${text}"`);
  return [m[1], m[2], m[3]].map((p) => (p === undefined || /^[xX*]$/.test(p) ? null : +p));
}

function compare(a, b) {
  for (let i = 0; i < 3; ++i) {
    if (a[i] !== b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

// The first version above every version that the given parts cover: 18 -> 19.0.0, 18.2 -> 18.3.0.
function after(v) {
  const given = v.filter((p) => p !== null).length;
  if (given === 0) return null;
  if (given === 3) return [v[0], v[1], v[2] + 1];
  return given === 1 ? [v[0] + 1, 0, 0] : [v[0], v[1] + 1, 0];
}

const zeroed = (v) => v.map((p) => (p === null ? 0 : p));

// One comparator as [lowest included, first excluded] (null: unbounded).
function bounds(comparator) {
  const m = /^(>=|<=|>|<|=|\^|~)?\s*(.*)$/.exec(comparator);
  const op = m[1] || '=';
  const v = parse(m[2]);
  const given = v.filter((p) => p !== null).length;
  switch (op) {
    case '>=':
      return [zeroed(v), null];
    case '>':
      return [given === 3 ? [v[0], v[1], v[2] + 1] : after(v) || [Infinity, 0, 0], null];
    case '<=':
      return [null, given === 3 ? [v[0], v[1], v[2] + 1] : after(v)];
    case '<':
      return [null, zeroed(v)];
    case '=':
      return [zeroed(v), after(v)];
    case '~':
      return [zeroed(v), given <= 1 ? after(v) : [v[0], v[1] + 1, 0]];
    case '^': {
      const z = zeroed(v);
      if (z[0] > 0 || given === 1) return [z, [z[0] + 1, 0, 0]];
      if (z[1] > 0 || given === 2) return [z, [0, z[1] + 1, 0]];
      return [z, [0, 0, z[2] + 1]];
    }
  }
  throw new Error(`cannot read "${comparator}"`);
}

// A range as its alternatives, each a list of [lowest included, first excluded].
function alternatives(range) {
  return range.split('||').map((alternative) => {
    let text = alternative.trim();
    const hyphen = /^(\S+)\s+-\s+(\S+)$/.exec(text);
    if (hyphen) text = `>=${hyphen[1]} <=${hyphen[2]}`;
    // "> 18" is ">18": an operator belongs to the version after it.
    return text.replace(/(>=|<=|>|<|=|\^|~)\s+/g, '$1').split(/\s+/)
        .filter((c) => c && !/^[xX*]$/.test(c)).map(bounds);
  });
}

const fits = (version, [low, high]) =>
  (!low || compare(version, low) >= 0) && (!high || compare(version, high) < 0);
const below = (version, [low]) => low !== null && compare(version, low) < 0;

const lockfile = process.argv[2];
const packages = JSON.parse(fs.readFileSync(lockfile, 'utf8')).packages || {};
const judged = process.argv[3] || process.versions.node;
const version = parse(judged);
const refused = [];
let older = true;
for (const [path, pkg] of Object.entries(packages)) {
  const range = pkg.engines && pkg.engines.node;
  if (!path || typeof range !== 'string') continue;
  const sets = alternatives(range);
  if (!sets.some((set) => set.every((b) => fits(version, b)))) {
    refused.push(`${path.replace(/^.*node_modules\//, '')} ${pkg.version} needs node ${range}`);
    // Older: below a lower bound in every alternative, so that only a newer node fits.
    older = older && sets.every((set) => set.some((b) => below(version, b)));
  }
}
if (refused.length) {
  const relation = older ? 'older than' : 'outside';
  console.error(`dev: node ${judged} (${process.execPath}) is ${relation} what the packages ` +
                `pinned by ${lockfile} declare: ${refused.join(', ')}`);
  process.exit(1);
}
