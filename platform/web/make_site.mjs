// Lays out the game's site: the page (platform/web/site), the game's script, module and data from the
// build, its videos in a folder of their own (video/, which the page fetches apart from the data), the
// icons drawn from the game's own art, the manifest and the service worker with the list of every file
// it keeps offline.
//
//   node platform/web/make_site.mjs <build folder with tweeko.js/.wasm/.data> <folder of the WebM videos> <site folder>
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';

const [built, videos, site] = process.argv.slice(2);
if (!built || !videos || !site) {
  console.error('usage: make_site.mjs <build folder> <videos folder> <site folder>');
  process.exit(2);
}
const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..', '..');
const page = join(here, 'site');

const THEME = '#3b2f5c';
const BACKGROUND = '#fff6d6';
// The icon is the button that picks DL: the game's own picture, round on its own background.
const ICON_ART = join(root, 'assets', 'art', 'characters', 'dl_button.svg');

rmSync(site, { recursive: true, force: true });
mkdirSync(site, { recursive: true });
for (const file of ['index.html', 'page.css', 'page.js']) copyFileSync(join(page, file), join(site, file));
for (const file of ['tweeko.js', 'tweeko.wasm', 'tweeko.data']) copyFileSync(join(built, file), join(site, file));
copyFileSync(join(root, 'assets', 'art', 'ui', 'play.svg'), join(site, 'play.svg'));
mkdirSync(join(site, 'video'));
for (const file of readdirSync(videos).filter((name) => name.endsWith('.webm'))) {
  copyFileSync(join(videos, file), join(site, 'video', file));
}

function drawIcon(svgFile, size, out) {
  execFileSync('rsvg-convert', ['-w', String(size), '-h', String(size), '-o', join(site, out), svgFile]);
}

// A maskable icon may be cut to any shape inside its middle 80 %: the art sits within that, on a
// background that fills the square.
function maskableArt() {
  const art = readFileSync(ICON_ART, 'utf8').replace(/<\?xml[^>]*>/, '');
  const inner = art.replace(/<svg\b([^>]*?)\swidth="[^"]*"([^>]*?)\sheight="[^"]*"/, '<svg$1$2 x="76" y="76" width="360" height="360"');
  const svg = `<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">` +
              `<rect width="512" height="512" fill="${BACKGROUND}"/>${inner}</svg>`;
  const file = join(built, 'maskable.svg');
  writeFileSync(file, svg);
  return file;
}

drawIcon(ICON_ART, 192, 'icon-192.png');
drawIcon(ICON_ART, 512, 'icon-512.png');
drawIcon(maskableArt(), 512, 'icon-maskable-512.png');

const manifest = {
  name: 'Tweeko',
  short_name: 'Tweeko',
  start_url: './',
  scope: './',
  display: 'fullscreen',
  display_override: ['fullscreen', 'standalone'],
  orientation: 'landscape',
  theme_color: THEME,
  background_color: THEME,
  icons: [
    { src: 'icon-192.png', sizes: '192x192', type: 'image/png', purpose: 'any' },
    { src: 'icon-512.png', sizes: '512x512', type: 'image/png', purpose: 'any' },
    { src: 'icon-maskable-512.png', sizes: '512x512', type: 'image/png', purpose: 'maskable' },
  ],
};
writeFileSync(join(site, 'manifest.webmanifest'), JSON.stringify(manifest, null, 2) + '\n');

// Every file of the site by its path there ('video/theme_song.webm').
function siteFiles(folder) {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    return entry.isDirectory() ? siteFiles(path) : [relative(site, path)];
  });
}

const files = siteFiles(site).sort();
const version = createHash('sha256');
for (const file of files) version.update(file).update(readFileSync(join(site, file)));
const worker = readFileSync(join(page, 'sw.js'), 'utf8')
  .replace('@VERSION@', version.digest('hex').slice(0, 16))
  .replace('@FILES@', JSON.stringify(['./', ...files]));
writeFileSync(join(site, 'sw.js'), worker);
console.log(`site: ${files.length + 1} files in ${site}`);
