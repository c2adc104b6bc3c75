// A small static file server for the web build: node tools/ports/serve.mjs [FOLDER] [PORT]
// serves FOLDER (default build-web) on http://127.0.0.1:PORT/ (default 8000), compressed with
// gzip where the browser accepts it.
import { createReadStream, promises as fs } from "node:fs";
import { createServer } from "node:http";
import path from "node:path";
import { createGzip } from "node:zlib";

const root = path.resolve(process.argv[2] || "build-web");
const port = Number(process.argv[3] || process.env.PORT || 8000);
const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".webmanifest": "application/manifest+json",
  ".css": "text/css; charset=utf-8",
};

// The file a request names, inside root only.
function fileFor(url) {
  const name = decodeURIComponent(new URL(url, "http://localhost").pathname);
  const file = path.join(root, path.normalize(name));
  if (file !== root && !file.startsWith(root + path.sep)) return null;
  return name.endsWith("/") ? path.join(file, "index.html") : file;
}

async function serve(request, response) {
  const file = fileFor(request.url);
  const stat = file ? await fs.stat(file).catch(() => null) : null;
  if (!stat || !stat.isFile() || (request.method !== "GET" && request.method !== "HEAD")) {
    response.writeHead(404, { "Content-Type": "text/plain" });
    response.end("not found\n");
    return;
  }
  const headers = {
    "Content-Type": types[path.extname(file)] || "application/octet-stream",
    "Cache-Control": "no-cache",
  };
  const gzip = /\bgzip\b/.test(request.headers["accept-encoding"] || "");
  if (gzip) headers["Content-Encoding"] = "gzip";
  else headers["Content-Length"] = stat.size;
  response.writeHead(200, headers);
  if (request.method === "HEAD") {
    response.end();
    return;
  }
  const stream = createReadStream(file);
  (gzip ? stream.pipe(createGzip()) : stream).pipe(response);
}

createServer((request, response) => {
  serve(request, response).catch(() => {
    response.statusCode = 500;
    response.end();
  });
}).listen(port, "127.0.0.1", () => {
  console.log(`serving ${root} on http://127.0.0.1:${port}/`);
});
