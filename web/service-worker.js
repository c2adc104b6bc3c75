// Keeps the page's files after the first visit, so that the game starts and plays with no
// network. The build writes the list of files with each one's SHA-256 and names the cache by a
// hash of them all: a new build is a new cache, filled whole and checked file by file before it
// is used, and the old one is dropped once no page of the old build is open. A page therefore
// always runs on one build's files, never a mix of two.
"use strict";
const kCachePrefix = "nuinui-";
const kCache = kCachePrefix + "@NUI_PAGE_HASH@";
// [file, SHA-256 in hex] for every file of the page but this one.
const kFiles = [
@NUI_PAGE_FILES@
];
const kBase = new URL("./", self.location.href);
const kNames = new Set(kFiles.map(([name]) => name));

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, "0")).join("");
}

// The file as this build made it: from the browser's cache if that holds it, else from the
// network; anything else (a host half way through putting up another build) fails the install,
// which the browser tries again later.
async function fetchChecked(name, hash) {
  for (const cache of ["default", "reload"]) {
    const response = await fetch(new Request(new URL(name, kBase), { cache }));
    if (!response.ok) continue;
    const body = await response.arrayBuffer();
    if (hex(await crypto.subtle.digest("SHA-256", body)) !== hash) continue;
    const type = response.headers.get("Content-Type");
    return new Response(body, { headers: type ? { "Content-Type": type } : {} });
  }
  throw new Error(`${name} is not this build's`);
}

async function keepAll() {
  const responses = await Promise.all(kFiles.map(([name, hash]) => fetchChecked(name, hash)));
  const cache = await caches.open(kCache);
  await Promise.all(kFiles.map(([name], i) => cache.put(new URL(name, kBase), responses[i])));
}

async function dropOtherBuilds() {
  for (const name of await caches.keys()) {
    if (name.startsWith(kCachePrefix) && name !== kCache) await caches.delete(name);
  }
}

// The page's own file a request asks for ("" and "?lang=en" are index.html), or null.
function pageFile(request) {
  if (request.method !== "GET") return null;
  const url = new URL(request.url);
  if (url.origin !== kBase.origin || !url.pathname.startsWith(kBase.pathname)) return null;
  const name = url.pathname.slice(kBase.pathname.length) || "index.html";
  return kNames.has(name) ? name : null;
}

async function answer(request, name) {
  const cache = await caches.open(kCache);
  return (await cache.match(new URL(name, kBase))) || fetch(request);
}

self.addEventListener("install", (event) => event.waitUntil(keepAll()));
self.addEventListener("activate", (event) => event.waitUntil(dropOtherBuilds()));
self.addEventListener("fetch", (event) => {
  const name = pageFile(event.request);
  if (name) event.respondWith(answer(event.request, name));
});
