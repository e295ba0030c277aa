// A static file server for the page on 127.0.0.1 (make serve, and the browser tests).
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.png': 'image/png', '.gif': 'image/gif', '.txt': 'text/plain', '.pcx': 'application/octet-stream',
};

// Serves `roots` (URL prefix -> folder) on `port` (0: any free one); resolves to the server.
export function serve(roots, port = 0) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    let file = null;
    for (const [prefix, folder] of Object.entries(roots)) {
      if (!url.pathname.startsWith(prefix)) continue;
      const rel = decodeURIComponent(url.pathname.slice(prefix.length)) || 'index.html';
      const full = path.resolve(folder, rel);
      if (full.startsWith(path.resolve(folder) + path.sep)) { file = full; break; }
    }
    fs.readFile(file || '', (err, data) => {
      if (err) { res.writeHead(404); res.end('not found'); return; }
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
      res.end(data);
    });
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const folder = process.argv[2];
  const port = Number(process.argv[3] || 8000);
  serve({ '/': folder }, port).then(() => console.log(`The page is at http://127.0.0.1:${port}/ (Ctrl-C stops the server)`));
}
