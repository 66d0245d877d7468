// The view's side of the page being read: which tab it is, whether the
// browser lets an extension read it (and if not, why, in words the user
// can act on), and the calls into content.js there. Every call goes through
// the scripting API on the one tab the user pointed at.
'use strict';

const tabReader = (() => {
  const STORES = [/^https:\/\/chromewebstore\.google\.com\//, /^https:\/\/chrome\.google\.com\/webstore/,
    /^https:\/\/addons\.mozilla\.org\//, /^https:\/\/microsoftedge\.microsoft\.com\/addons/];
  const BROWSER_PAGES = /^(chrome|edge|brave|opera|vivaldi|about|chrome-extension|moz-extension|view-source|devtools|chrome-search|resource|jar):/;
  const PDF_VIEWER = /^chrome-extension:\/\/mhjfbmdgcfjbbpaeojofohoefgiehjai\//;
  const isFirefox = typeof api.runtime.getBrowserInfo === 'function';

  class Unreadable extends Error {
    constructor(message) {
      super(message);
      this.unreadable = true;
    }
  }

  // Why the browser will not let an extension read the page at url, or
  // null when nothing about the address forbids it (or the address is not
  // known: the browser then says whether the page may be read).
  function refusalOf(url) {
    if (!url) return null;
    if (PDF_VIEWER.test(url) || /\.pdf([?#]|$)/i.test(url)) return say('cannotReadPdf');
    if (STORES.some((store) => store.test(url))) return say('cannotReadStore');
    if (BROWSER_PAGES.test(url)) return say('cannotReadBrowserPage', url.split(/[?#]/)[0]);
    return null;
  }

  // Chromium reads files only where the user allowed it in the
  // extension's details; Firefox answers when the script is refused.
  async function fileRefusal(url) {
    if (!url?.startsWith('file:') || isFirefox) return null;
    const allowed = await api.extension.isAllowedFileSchemeAccess();
    return allowed ? null : say('cannotReadFileChromium', api.runtime.id);
  }

  // The browser's own words on a refused script, turned into the view's.
  function refusalOfError(error, url) {
    if (!url) return say('cannotReadUnknown');
    if (url.startsWith('file:')) return say('cannotReadFile');
    return refusalOf(url) ?? say('cannotReadOther', String(error?.message ?? error));
  }

  async function run(tabId, func, args = []) {
    const [answer] = await api.scripting.executeScript({ target: { tabId }, func, args });
    if (answer?.error) throw new Error(String(answer.error.message ?? answer.error));
    return answer?.result;
  }

  // Loads the page's reader and marker into the tab, and the marks'
  // colours, once a page: the check, then the scripts and the style at once.
  async function inject(tab) {
    const refusal = refusalOf(tab.url) ?? await fileRefusal(tab.url);
    if (refusal) throw new Unreadable(refusal);
    try {
      const [present] = await api.scripting.executeScript({
        target: { tabId: tab.id }, func: () => globalThis.quilletPage !== undefined,
      });
      if (present?.result === true) return;
      await Promise.all([
        api.scripting.executeScript({ target: { tabId: tab.id }, files: ['document.js', 'content.js'] }),
        api.scripting.insertCSS({ target: { tabId: tab.id }, files: ['marks.css'] }),
      ]);
    } catch (error) {
      // The address may show only now that the browser has granted the tab.
      const again = await api.tabs.get(tab.id).catch(() => tab);
      throw new Unreadable(refusalOfError(error, again.url ?? tab.url));
    }
  }

  // The injection into tab, begun at most once a view: prepare() starts it
  // early (while the view still looks for the menu's request), read()
  // waits for it.
  const prepared = new Map();
  function prepare(tab) {
    if (!prepared.has(tab.id)) {
      const injecting = inject(tab);
      injecting.catch(() => {});  // read() reports it
      prepared.set(tab.id, injecting);
    }
    return prepared.get(tab.id);
  }

  // {packed, selection, url}: the live page's tree, and the selection's
  // text when selectionOnly and there is one.
  async function read(tab, selectionOnly) {
    await prepare(tab);
    return run(tab.id, (only) => globalThis.quilletPage.read(only), [selectionOnly]);
  }

  const mark = (tab, texts) => run(tab.id, (t) => globalThis.quilletPage.mark(t), [texts]);
  const clear = (tab) => run(tab.id, () => globalThis.quilletPage.clear());
  const reveal = (tab, i) => run(tab.id, (n) => globalThis.quilletPage.reveal(n), [i]);

  // The tab whose address is url, among those the extension may see.
  async function tabAt(url) {
    const tabs = await api.tabs.query({});
    const bare = (address) => String(address ?? '').split('#')[0];
    return tabs.find((tab) => tab.url === url) ?? tabs.find((tab) => bare(tab.url) === bare(url)) ?? null;
  }

  async function findActiveTab() {
    const [tab] = await api.tabs.query({ active: true, currentWindow: true });
    return tab ?? null;
  }

  // The view the button, the shortcut or the menu opened reads the active
  // tab: it is found, and the reader loaded into it, while the view's
  // document is still being parsed (this script runs in its head).
  let activeFound = null;
  if (!/[?&](url|tab)=/.test(location.search)) {
    activeFound = findActiveTab().then((tab) => {
      if (tab) prepare(tab);
      return tab;
    });
    activeFound.catch(() => {});
  }
  const activeTab = () => activeFound ?? findActiveTab();

  return Object.freeze({ prepare, read, mark, clear, reveal, tabAt, activeTab, refusalOf });
})();
