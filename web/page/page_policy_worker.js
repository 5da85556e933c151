// Module workers under the page's own Content-Security-Policy, wherever the page
// is served. A worker started from its script's address takes its policy from
// the headers that script is served with, which a plain static host does not
// send, and the page's <meta> policy does not reach it. A worker started from a
// blob: address takes its creator's policy instead; its blob holds one line that
// imports the real script, so nothing runs that the page could not load itself.
const starters = new Map(); // script address -> blob: address, kept for restarts

export function pagePolicyWorker(script) {
  const address = String(script);
  if (!starters.has(address)) {
    const source = `import ${JSON.stringify(address)};\n`;
    starters.set(address, URL.createObjectURL(new Blob([source], { type: 'text/javascript' })));
  }
  return new Worker(starters.get(address), { type: 'module' });
}
