// What the page may load and ask for: its own files only, its WebAssembly, its
// app manifest, its workers (a blob: worker is one the page starts so that the
// worker takes the page's own policy), and the sound of its own WAVE files.
// Nothing else anywhere: no request elsewhere, no frame, no form. The page
// carries it in a <meta> element, which governs the page itself on any host; a
// service worker takes its policy from headers alone.
export const PAGE_POLICY = [
  "default-src 'none'",
  "script-src 'self' 'wasm-unsafe-eval'",
  "worker-src 'self' blob:",
  "connect-src 'self'",
  "media-src blob:",
  "style-src 'self'",
  "img-src 'self'",
  "manifest-src 'self'",
  "base-uri 'none'",
  "form-action 'none'",
].join('; ');

// The headers a host should send with every file of the page. As a header, the
// policy also keeps other pages from showing it in a frame, which <meta> cannot.
export const PAGE_HEADERS = {
  'Content-Security-Policy': `${PAGE_POLICY}; frame-ancestors 'none'`,
  'X-Content-Type-Options': 'nosniff',
  'Referrer-Policy': 'no-referrer',
};
