// The page's headers (page_policy.mjs) written out for common static hosts, to
// go with the site: a `_headers` file for hosts that read one, an `.htaccess`
// for Apache (mod_headers), and a snippet for nginx's server or location block.
import { PAGE_HEADERS } from './page_policy.mjs';

const entries = Object.entries(PAGE_HEADERS);
const NOTE = 'The page\'s headers, for every file of the site; written by web/bundle.mjs.';

export const HOST_HEADER_FILES = {
  '_headers': `# ${NOTE}\n/*\n${entries.map(([name, value]) => `  ${name}: ${value}\n`).join('')}`,
  '.htaccess': `# ${NOTE} Needs mod_headers.\n` +
    entries.map(([name, value]) => `Header always set ${name} "${value}"\n`).join(''),
  'nginx-headers.conf': `# ${NOTE}\n# Include it in the server or location block that serves the site.\n` +
    entries.map(([name, value]) => `add_header ${name} "${value}" always;\n`).join(''),
};
