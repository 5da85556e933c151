// Sample files that the system hands an installed page, opened from its file
// manager (the manifest's file_handlers): each becomes a row, as a file chosen.
// A file the browser will not give up is left out.
export function takeLaunchedFiles(add) {
  if (!('launchQueue' in window)) return;
  window.launchQueue.setConsumer(async ({ files = [] }) => {
    const opened = await Promise.allSettled(files.filter((handle) => handle.kind === 'file')
      .map((handle) => handle.getFile()));
    const taken = opened.filter(({ status }) => status === 'fulfilled').map(({ value }) => value);
    if (taken.length > 0) add(taken.map((file) => ({ file, path: file.name, fromFolder: false })), 'files');
  });
}
