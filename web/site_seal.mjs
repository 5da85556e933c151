// The last steps of a build, over the site's files as they stand: the service
// worker that keeps them, their compressed copies, and the sums of all.
import { writeCompressedCopies } from './precompress.mjs';
import { writeServiceWorker } from './service_worker_build.mjs';
import { writeChecksums } from './site_checksums.mjs';

export async function sealSite(site) {
  await writeServiceWorker(site);
  await writeCompressedCopies(site);
  await writeChecksums(site);
}
