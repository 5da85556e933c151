// The page's headers (page_policy.mjs) written out for common static hosts, to
// go with the site: a `_headers` file for hosts that read one, an `.htaccess`
// for Apache (mod_headers), and a snippet for nginx's server or location block.
// The last two also send a file's compressed copy (precompress.mjs) in its
// place where the browser takes it; hosts that read `_headers` compress on
// their own. Those servers send ETag and Last-Modified themselves.
import { PAGE_HEADERS } from './page_policy.mjs';
import { COMPRESSED_TYPES } from './precompress.mjs';

const entries = Object.entries(PAGE_HEADERS);
const NOTE = 'The page\'s headers, for every file of the site; written by web/bundle.mjs.';

// An Accept-Encoding that takes coding: it is named, with no q or one above 0.
const takes = (coding) => `"(^|,)\\s*${coding}\\s*(;\\s*q=(1|0\\.[0-9]*[1-9])[.0-9]*\\s*)?(,|$)"`;
const kinds = COMPRESSED_TYPES.map((type) => type.slice(1)).join('|');

// mod_rewrite takes NAME.br, else NAME.gz, where the browser takes it and the
// copy is there; its first rule keeps the copies from being asked for by their
// own names. mod_mime gives a copy its file's type and the coding of its suffix.
const APACHE_COPIES = `
# NAME.br or NAME.gz in place of NAME, where the browser takes that coding and
# the copy is there; without mod_rewrite, the files go out as they are.
<IfModule mod_rewrite.c>
RewriteEngine On
RewriteCond %{ENV:REDIRECT_STATUS} ^$
RewriteRule \\.(br|gz)$ - [R=404]
RewriteCond %{HTTP:Accept-Encoding} ${takes('br')} [NC]
RewriteCond %{REQUEST_FILENAME}.br -f
RewriteRule ^(.+\\.(${kinds}))$ $1.br [L]
RewriteCond %{HTTP:Accept-Encoding} ${takes('(x-)?gzip')} [NC]
RewriteCond %{REQUEST_FILENAME}.gz -f
RewriteRule ^(.+\\.(${kinds}))$ $1.gz [L]
RemoveType .br .gz
AddEncoding br .br
AddEncoding gzip .gz
Header merge Vary Accept-Encoding
</IfModule>
`;

const NGINX_COPIES = `
# NAME.gz in place of NAME where the browser takes gzip. With the brotli module
# loaded (Debian: libnginx-mod-http-brotli-static), add: brotli_static on;
gzip_static on;
gzip_vary on;
`;

export const HOST_HEADER_FILES = {
  '_headers': `# ${NOTE}\n/*\n${entries.map(([name, value]) => `  ${name}: ${value}\n`).join('')}`,
  '.htaccess': `# ${NOTE} Needs mod_headers.\n` +
    entries.map(([name, value]) => `Header always set ${name} "${value}"\n`).join('') + APACHE_COPIES,
  'nginx-headers.conf': `# ${NOTE}\n# Include it in the server or location block that serves the site.\n` +
    entries.map(([name, value]) => `add_header ${name} "${value}" always;\n`).join('') + NGINX_COPIES,
};
