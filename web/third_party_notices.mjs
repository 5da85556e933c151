// The notice for what the page bundles from others. The npm packages bundled
// into its script: for each, its name, version and declared license, then the
// license files it ships, read from node_modules at each build so that the
// notice follows the lockfile. And the parts of Emscripten compiled into the
// WebAssembly core (its runtime, its C library musl, its C++ library libc++ and
// libc++abi, compiler-rt, dlmalloc): their paragraphs of the copyright file of
// Debian's emscripten package, which built it.
import { readdir, readFile } from 'node:fs/promises';
import path from 'node:path';

const LICENSE_FILE = /^(licen[cs]e|copying|notice)([.-].*)?$/i;

// The folder of the npm package that holds a bundled file, or null for the
// page's own files: node_modules/NAME or node_modules/@SCOPE/NAME, the last one
// in the path (a package's own dependencies nest below it).
function packageFolder(file) {
  const parts = file.split(path.sep);
  const at = parts.lastIndexOf('node_modules');
  if (at < 0 || at + 1 >= parts.length) return null;
  const length = parts[at + 1].startsWith('@') ? at + 3 : at + 2;
  return parts.slice(0, length).join(path.sep);
}

async function packageNotice(folder) {
  const manifest = JSON.parse(await readFile(path.join(folder, 'package.json'), 'utf8'));
  const names = (await readdir(folder)).filter((name) => LICENSE_FILE.test(name)).sort();
  if (names.length === 0) {
    throw new Error(`the bundled package ${manifest.name} ships no license file in ${folder}`);
  }
  const texts = await Promise.all(names.map((name) => readFile(path.join(folder, name), 'utf8')));
  const heading = `${manifest.name} ${manifest.version} (${manifest.license ?? 'license not declared'})`;
  return [heading, '='.repeat(heading.length), '', ...texts.map((text) => text.trimEnd() + '\n')].join('\n');
}

const EMSCRIPTEN = '/usr/share/emscripten';
const EMSCRIPTEN_COPYRIGHT = '/usr/share/doc/emscripten/copyright';
// Files of Emscripten's tree that end up in the core, one for each part.
const CORE_PARTS = ['src/library.js', 'system/lib/libc/musl/src/string/memcpy.c', 'system/lib/libcxx/src/new.cpp',
  'system/lib/libcxxabi/src/cxa_exception.cpp', 'system/lib/compiler-rt/lib/builtins/udivti3.c',
  'system/lib/dlmalloc.c'];

// A field of a copyright-file paragraph, its continuation lines included.
function field(paragraph, name) {
  const found = paragraph.match(new RegExp(`^${name}:(.*(?:\\n[ \\t].*)*)`, 'm'));
  return found ? found[1] : null;
}

// Whether a Files: pattern of the copyright format (* and ? as wildcards that
// also match /) covers the path.
function covers(pattern, file) {
  const escaped = pattern.replace(/[.+^${}()|[\]\\]/g, '\\$&').replace(/\*/g, '.*').replace(/\?/g, '.');
  return new RegExp(`^${escaped}$`).test(file);
}

async function coreNotice() {
  const copyright = await readFile(EMSCRIPTEN_COPYRIGHT, 'utf8').catch(() => {
    throw new Error(`no ${EMSCRIPTEN_COPYRIGHT}: the core is built with Debian's emscripten package`);
  });
  const version = (await readFile(path.join(EMSCRIPTEN, 'emscripten-version.txt'), 'utf8')).trim().replace(/"/g, '');
  const paragraphs = copyright.split(/\n\s*\n/).filter((paragraph) => paragraph.trim());
  const parts = paragraphs.filter((paragraph) => {
    const files = field(paragraph, 'Files');
    return files !== null && files.split(/\s+/).some((pattern) => CORE_PARTS.some((file) => covers(pattern, file)));
  });
  // "Expat or NCSA~Mozilla", "Apache-2.0 with LLVM exception": the names of the
  // licenses whose own paragraphs give their texts.
  const licenseNames = new Set(parts.flatMap((paragraph) => field(paragraph, 'License').split('\n')[0]
    .replace(/ with [^,]* exception/g, '').split(/,? (?:or|and) /).map((name) => name.trim())));
  const licenses = paragraphs.filter((paragraph) => field(paragraph, 'Files') === null &&
    licenseNames.has((field(paragraph, 'License') ?? '').split('\n')[0].trim()));
  const heading = `Emscripten ${version} (Debian's emscripten package)`;
  return [heading, '='.repeat(heading.length), '', ...[...parts, ...licenses].map((paragraph) => `${paragraph}\n`)]
    .join('\n');
}

// The whole notice for the bundle made of these files (absolute paths).
export async function thirdPartyNotices(bundledFiles) {
  const folders = [...new Set(bundledFiles.map(packageFolder).filter((folder) => folder !== null))].sort();
  const notices = await Promise.all(folders.map(packageNotice));
  return ['The page (app.js) bundles the following npm packages, under the licenses below.', '', ...notices, '',
    'The WebAssembly core (orvatel_core.wasm, orvatel_core.js) holds parts of Emscripten\'s runtime, C library',
    '(musl) and C++ library (libc++, libc++abi), under the terms below, as the copyright file of the package',
    'that built it gives them.', '', await coreNotice()].join('\n');
}
