#!/usr/bin/env node
// Writes the scene's generated assets (see lib/assets.mjs) into
// scene/tessary/assets/, or into the folder given.
// Run: node tools/scene/generate.mjs [folder]
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { buildAssets } from './lib/assets.mjs';

const ASSET_FOLDER = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'scene', 'tessary', 'assets');

const out = resolve(process.argv[2] ?? ASSET_FOLDER);
mkdirSync(out, { recursive: true });
for (const [name, bytes] of Object.entries(buildAssets())) {
  writeFileSync(join(out, name), bytes);
  console.log(`${join(out, name)}: ${bytes.length} bytes`);
}
