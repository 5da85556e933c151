// The page as an app: its web app manifest, with what the page's <head> says
// of the same (the description, the colours of the browser's frame), written
// here once. Every address is relative to the manifest, so the app's scope and
// start are the folder the site is served from, whichever that is.

export const MANIFEST = 'manifest.webmanifest';

export const DESCRIPTION = 'Converts IFF sample files to WAVE files in your browser; nothing is uploaded.';

// The page's background in each colour scheme (--page in style.css).
export const COLOURS = { light: '#f3f5f7', dark: '#15191c' };

// The icons the manifest names; icons.mjs draws them from the program's icon.
export const ICONS = [
  { src: 'orvatel.svg', sizes: 'any', type: 'image/svg+xml' },
  { src: 'icon-192.png', sizes: '192x192', type: 'image/png' },
  { src: 'icon-512.png', sizes: '512x512', type: 'image/png' },
  { src: 'icon-maskable-512.png', sizes: '512x512', type: 'image/png', purpose: 'maskable' },
];

export const appManifest = () => ({
  id: './',
  name: 'Orvatel: sample files to WAVE files',
  short_name: 'Orvatel',
  description: DESCRIPTION,
  start_url: './',
  scope: './',
  display: 'standalone',
  theme_color: COLOURS.light,
  background_color: COLOURS.light,
  color_scheme_dark: { theme_color: COLOURS.dark, background_color: COLOURS.dark },
  icons: ICONS,
  // Installed, the app opens sample files from the system's file manager; an
  // open window takes them as rows of its own.
  file_handlers: [{ action: './', accept: { 'application/x-iff': ['.iff'] } }],
  launch_handler: { client_mode: 'focus-existing' },
});

// What index.html's %HEAD% stands for: the manifest and the frame's colours.
export const headLines = () => [
  `<meta name="description" content="${DESCRIPTION}">`,
  `<link rel="manifest" href="${MANIFEST}">`,
  `<meta name="theme-color" media="(prefers-color-scheme: light)" content="${COLOURS.light}">`,
  `<meta name="theme-color" media="(prefers-color-scheme: dark)" content="${COLOURS.dark}">`,
].join('\n  ');
