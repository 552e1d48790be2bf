// SPDX-License-Identifier: GPL-3.0-or-later
// Gzip-packed bytes unpacked with the browser's own decompression stream. Written into the
// stream and read back chunk by chunk, they come through in a few microtasks, where a stream
// piped into a Response takes turns of the event loop: the page's start waits on this.

export async function unpackGzip(packed) {
  const stream = new DecompressionStream('gzip');
  const writer = stream.writable.getWriter();
  // A fault in the data rejects these as well as the reads; the reads report it.
  writer.write(packed).catch(() => {});
  writer.close().catch(() => {});
  const reader = stream.readable.getReader();
  const chunks = [];
  let size = 0;
  for (let part; !(part = await reader.read()).done; ) {
    chunks.push(part.value);
    size += part.value.length;
  }
  const bytes = new Uint8Array(size);
  let at = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, at);
    at += chunk.length;
  }
  return bytes;
}
