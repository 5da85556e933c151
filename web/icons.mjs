// The app's icons, drawn from the program's own (packaging/orvatel.svg) with
// rsvg-convert: the icon itself at 192 and 512 pixels, and a maskable one, which
// a system may cut to any shape: the same icon at 80 % on a full square of its
// tile's colour, so that it stays whole inside the circle that masks keep.
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';

const run = promisify(execFile);

function maskable(icon) {
  const inner = icon.replace(/<\?xml[^>]*\?>\s*/, '').replace(/<!--[\s\S]*?-->\s*/g, '');
  return `<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">
  <rect width="128" height="128" fill="#234f66"/>
  <g transform="translate(12.8 12.8) scale(0.8)">${inner}</g>
</svg>
`;
}

// Writes the icons of icons (app_manifest.mjs's ICONS) into site, from the
// SVG iconFile: the SVG as it is, each PNG drawn at its size.
export async function writeIcons(iconFile, icons, site) {
  const icon = await readFile(iconFile, 'utf8');
  const scratch = await mkdtemp(path.join(tmpdir(), 'orvatel-icons-'));
  try {
    const maskableFile = path.join(scratch, 'maskable.svg');
    await writeFile(maskableFile, maskable(icon));
    for (const { src, sizes, type, purpose } of icons) {
      if (type === 'image/svg+xml') {
        await writeFile(path.join(site, src), icon);
        continue;
      }
      const size = sizes.split('x')[0];
      await run('rsvg-convert', ['--width', size, '--height', size, '--output', path.join(site, src),
        purpose === 'maskable' ? maskableFile : iconFile]);
    }
  } finally {
    await rm(scratch, { recursive: true, force: true });
  }
}
