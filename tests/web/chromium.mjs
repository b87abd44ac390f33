// Debian's Chromium for the browser tests: where it is and how it is started, one definition
// shared with the figures and the screenshots (scripts/web/browser-lib.mjs).
export { chromiumArgs, findChromium } from '../../scripts/web/browser-lib.mjs';
