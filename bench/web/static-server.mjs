// SPDX-License-Identifier: GPL-3.0-or-later
// A static server on 127.0.0.1 for the benchmark: it serves one file at "/" (as text/html), as
// any plain web server would, without compression or caching headers, and nothing else.
//   const server = await serveFile('out/web/tarbelo.html'); ... server.url ...; await server.close();

import { createServer } from 'node:http';
import { readFileSync } from 'node:fs';

export function serveFile(path, type = 'text/html; charset=utf-8') {
  const body = readFileSync(path);
  const server = createServer((request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD' }).end();
    } else if (new URL(request.url, 'http://localhost').pathname !== '/') {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('Not found\n');
    } else {
      response.writeHead(200, { 'Content-Type': type, 'Content-Length': body.length });
      response.end(request.method === 'HEAD' ? undefined : body);
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    // Port 0: any free port, on the loopback address only.
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      resolve({
        url: `http://127.0.0.1:${port}/`,
        close: () => new Promise((done) => server.close(done)),
      });
    });
  });
}
