// The page's behaviour: the window's commands over the server's API, files
// sent as raw bytes, the result and its details drawn, the texts in Chinese
// or English after the browser's language. Plain script, no library: it is
// served as it is written.
'use strict';

(() => {
  const TEXTS = {
    zh: {
      tagline: '中英文文章的摘要',
      inputsHeading: '文章',
      titleLabel: '标题',
      lengthLabel: '长度',
      lengthHint: '字：中文字数；英文x2：英文文章的字符数可多一倍。',
      start: '开始摘要',
      startHint: 'Ctrl+Enter 开始摘要。',
      clear: '清空',
      articleLabel: '内容',
      sampleChinese: '例文二 4千字',
      sampleEnglish: '例文三 英文',
      openFile: '打开文件…',
      fileHint: '也可以把文件拖到此页，任何编码均可。',
      summaryLabel: '摘要',
      copy: '复制',
      download: '下载',
      detailsHeading: '分析',
      keywordsHeading: '关键词',
      termsHeading: '主要词语',
      sentencesHeading: 'Quillet 读到的句子',
      dropOverlay: '松开鼠标即可打开文件',
      tokenHeading: '需要访问令牌',
      tokenLabel: '令牌',
      ok: '确定',
      cancel: '取消',
      running: '正在摘要…',
      noResult: '尚未摘要。',
      sentenceCount: (n, k) => `共 ${n} 句，其中 ${k} 句入选摘要（按原文顺序，方括号内为得分）。`,
      noSentences: '没有句子。',
      chosen: '入选',
      score: '得分',
      termCount: (term, count) => `${term}：${count} 次`,
      copied: '摘要已复制。',
      copyFailed: '无法复制，请选中摘要后手动复制。',
      fileRead: (name) => `已读取文件 ${name}。`,
      unreachable: '无法连接服务器。',
      tooLarge: '文件太大：上限为 16 MiB。',
      tooLargeForServer: '文章太大，服务器不接收（上限通常为 16 MiB）。',
      neither: '这篇文章既不是中文也不是英文，无法摘要。',
      refusedFile: (message) => `文件被拒绝：${message}`,
      refusedArticle: (message) => `文章被拒绝：${message}`,
      httpError: (status) => `服务器出错（HTTP ${status}）。`,
      unexpected: (message) => `页面出错：${message}`,
      tokenWhy: '此服务器需要访问令牌。',
      tokenWrong: '令牌不正确，请重新输入。',
      tokenMissing: '没有令牌，服务器拒绝了请求。',
      summaryFile: '摘要',
    },
    en: {
      tagline: 'Summaries of Chinese and English articles',
      inputsHeading: 'Article',
      titleLabel: 'Title',
      lengthLabel: 'Length',
      lengthHint: '字: Chinese characters; 英文x2: an English article gets twice as many characters.',
      start: 'Summarize',
      startHint: 'Ctrl+Enter summarizes.',
      clear: 'Clear',
      articleLabel: 'Article',
      sampleChinese: 'Sample 2: Chinese, 4,000 characters',
      sampleEnglish: 'Sample 3: English',
      openFile: 'Open a file…',
      fileHint: 'You can also drop a file onto the page, in any encoding.',
      summaryLabel: 'Summary',
      copy: 'Copy',
      download: 'Download',
      detailsHeading: 'Analysis',
      keywordsHeading: 'Keywords',
      termsHeading: 'Leading terms',
      sentencesHeading: 'The article as Quillet reads it',
      dropOverlay: 'Drop the file to open it',
      tokenHeading: 'Access token needed',
      tokenLabel: 'Token',
      ok: 'OK',
      cancel: 'Cancel',
      running: 'Summarizing…',
      noResult: 'No summary yet.',
      sentenceCount: (n, k) =>
        `${n} sentences, ${k} of them in the summary (in article order, each with its score in brackets).`,
      noSentences: 'No sentences.',
      chosen: 'in summary',
      score: 'score',
      termCount: (term, count) => `${term}: ${count} times`,
      copied: 'The summary was copied.',
      copyFailed: 'Could not copy: select the summary and copy it by hand.',
      fileRead: (name) => `Read the file ${name}.`,
      unreachable: 'The server cannot be reached.',
      tooLarge: 'The file is too large: the limit is 16 MiB.',
      tooLargeForServer: 'The article is too large for the server (its limit is normally 16 MiB).',
      neither: 'The article is neither Chinese nor English, so it has no summary.',
      refusedFile: (message) => `The file was refused: ${message}`,
      refusedArticle: (message) => `The article was refused: ${message}`,
      httpError: (status) => `The server failed (HTTP ${status}).`,
      unexpected: (message) => `The page failed: ${message}`,
      tokenWhy: 'This server needs an access token.',
      tokenWrong: 'The token was not accepted; enter it again.',
      tokenMissing: 'Without a token the server refuses the request.',
      summaryFile: 'summary',
    },
  };

  // The server refuses larger bodies; a file over it is not sent at all.
  const MAX_FILE_BYTES = 16 * 1024 * 1024;
  const TERMS_SHOWN = 10;
  const TOKEN_KEY = 'quillet-token';

  const language = (navigator.languages?.[0] ?? navigator.language ?? '')
    .toLowerCase().startsWith('zh') ? 'zh' : 'en';
  const text = TEXTS[language];

  const $ = (id) => document.getElementById(id);
  const ui = {
    title: $('title'), length: $('length'), article: $('article'), summary: $('summary'),
    start: $('start'), clear: $('clear'), sampleChinese: $('sample-chinese'),
    sampleEnglish: $('sample-english'), openFile: $('open-file'), file: $('file'),
    copy: $('copy'), download: $('download'), status: $('status'), error: $('error'),
    notice: $('notice'), keywords: $('keywords'), terms: $('terms'),
    sentenceCount: $('sentence-count'), sentences: $('sentences'),
    dropOverlay: $('drop-overlay'), tokenDialog: $('token-dialog'), token: $('token'),
    tokenWhy: $('token-why'),
  };
  // The commands a run disables, as the window disables its four buttons.
  const commands = [ui.start, ui.clear, ui.sampleChinese, ui.sampleEnglish, ui.openFile];

  // A failure whose message is for the user as it stands.
  class ShownError extends Error {}

  function applyLanguage() {
    document.documentElement.lang = language === 'zh' ? 'zh-CN' : 'en';
    for (const element of document.querySelectorAll('[data-text]')) {
      element.textContent = text[element.dataset.text];
    }
  }

  // --- Messages -----------------------------------------------------------

  function showError(message) {
    ui.error.textContent = message;
    ui.error.hidden = false;
  }

  function showNotices(lines) {
    ui.notice.replaceChildren(...lines.map((line) => {
      const p = document.createElement('p');
      p.textContent = line;
      return p;
    }));
  }

  function clearMessages() {
    ui.error.hidden = true;
    ui.error.textContent = '';
    showNotices([]);
  }

  function reportFailure(error) {
    if (error instanceof ShownError) {
      showError(error.message);
    } else {
      console.error(error);
      showError(text.unexpected(error.message));
    }
  }

  // --- Talking to the server ----------------------------------------------

  let tokenPrompt = null;

  // Asks for the token in the dialog; resolves to it, or to null when the
  // user cancels. Requests that meet a 401 together share one prompt.
  function askToken(wasRefused) {
    if (tokenPrompt) return tokenPrompt;
    tokenPrompt = new Promise((resolve) => {
      ui.tokenWhy.textContent = wasRefused ? text.tokenWrong : text.tokenWhy;
      ui.token.value = '';
      ui.tokenDialog.returnValue = '';
      ui.tokenDialog.addEventListener('close', () => {
        tokenPrompt = null;
        const token = ui.token.value.trim();
        resolve(ui.tokenDialog.returnValue === 'ok' && token !== '' ? token : null);
      }, { once: true });
      ui.tokenDialog.showModal();
    });
    return tokenPrompt;
  }

  // fetch with the session's token; a 401 asks for a token and tries again.
  // The paths are relative, so that a proxy may serve the page under a
  // folder of its own.
  async function request(url, init = {}) {
    for (;;) {
      const headers = new Headers(init.headers);
      const token = sessionStorage.getItem(TOKEN_KEY);
      if (token !== null) headers.set('Authorization', `Bearer ${token}`);
      let response;
      try {
        response = await fetch(url, { ...init, headers });
      } catch {
        throw new ShownError(text.unreachable);
      }
      if (response.status !== 401) return response;
      sessionStorage.removeItem(TOKEN_KEY);
      const entered = await askToken(token !== null);
      if (entered === null) throw new ShownError(text.tokenMissing);
      sessionStorage.setItem(TOKEN_KEY, entered);
    }
  }

  // The JSON of a successful answer; any other answer becomes a ShownError,
  // a 400 carrying the server's own message behind refusedPrefix.
  async function readResult(response, refusedPrefix) {
    let body = null;
    try {
      body = await response.json();
    } catch (error) {
      if (error instanceof TypeError) throw new ShownError(text.unreachable);
    }
    if (response.ok && body !== null) return body;
    // The server may have been started with a limit of its own.
    if (response.status === 413) throw new ShownError(text.tooLargeForServer);
    if (response.status === 400 && typeof body?.error === 'string') {
      throw new ShownError(refusedPrefix(body.error));
    }
    throw new ShownError(text.httpError(response.status));
  }

  // The notes the server made on an accepted file (read as GB18030, a
  // character cut off, characters replaced).
  function notesOf(response) {
    try {
      const notes = JSON.parse(response.headers.get('Quillet-Notes') ?? '[]');
      return Array.isArray(notes) ? notes.filter((note) => typeof note === 'string') : [];
    } catch {
      return [];
    }
  }

  let samples = null;

  function loadSamples() {
    samples ??= request('v1/samples')
      .then((response) => readResult(response, (message) => message))
      .catch((error) => {
        samples = null;
        throw error;
      });
    return samples;
  }

  // --- Drawing the result --------------------------------------------------

  function setSummary(value) {
    ui.summary.value = value;
    updateSummaryCommands();
  }

  function updateSummaryCommands() {
    const empty = ui.summary.value === '';
    ui.copy.disabled = empty;
    ui.download.disabled = empty;
  }

  function clearDetails() {
    ui.keywords.textContent = '';
    ui.terms.replaceChildren();
    ui.sentences.replaceChildren();
    ui.sentenceCount.textContent = text.noResult;
  }

  function showTerms(rows) {
    const leading = rows.slice(0, TERMS_SHOWN).map(([term, count]) => [term, Number(count) || 0]);
    const most = Math.max(1, ...leading.map(([, count]) => count));
    ui.terms.replaceChildren(...leading.map(([term, count]) => {
      const item = document.createElement('li');
      item.setAttribute('aria-label', text.termCount(term, count));
      const name = document.createElement('span');
      name.className = 'term';
      name.textContent = term;
      const track = document.createElement('span');
      track.className = 'track';
      track.setAttribute('aria-hidden', 'true');
      const bar = document.createElement('span');
      bar.className = 'bar';
      bar.style.width = `${Math.max(0, (100 * count) / most)}%`;
      track.append(bar);
      const number = document.createElement('span');
      number.className = 'count';
      number.textContent = String(count);
      item.append(name, track, number);
      return item;
    }));
  }

  // A summary row is [text, 999999 - position] of a chosen sentence, so a
  // sentence is chosen when a summary row names its position and holds its
  // text. (An empty sentence table still leaves one empty summary row,
  // which names no sentence.)
  function chosenPositions(summaryRows) {
    const chosen = new Map();
    for (const [sentence, key] of summaryRows) chosen.set(999999 - Number(key), sentence);
    return chosen;
  }

  function showSentences(rows, summaryRows) {
    const chosen = chosenPositions(summaryRows);
    const inOrder = rows
      .map(([sentence, score, position]) => ({ sentence, score, position: Number(position) }))
      .sort((a, b) => a.position - b.position);
    let chosenCount = 0;
    ui.sentences.replaceChildren(...inOrder.map(({ sentence, score, position }) => {
      const item = document.createElement('li');
      const isChosen = chosen.get(position) === sentence;
      if (isChosen) {
        item.className = 'chosen';
        chosenCount += 1;
        const mark = document.createElement('span');
        mark.className = 'mark';
        mark.textContent = text.chosen;
        item.append(mark, ' ');
      }
      const body = document.createElement('span');
      body.className = 'sentence';
      body.textContent = sentence;
      const scoreText = document.createElement('span');
      scoreText.className = 'score';
      scoreText.title = text.score;
      scoreText.textContent = `[${score}]`;
      item.append(body, ' ', scoreText);
      return item;
    }));
    ui.sentenceCount.textContent =
      inOrder.length === 0 ? text.noSentences : text.sentenceCount(inOrder.length, chosenCount);
  }

  // The status and keyword captions are the window's, in Chinese whatever
  // the page's language; marking them (and the article's own texts) lets a
  // screen reader pronounce them.
  function setStatus(caption, isWindowCaption = false) {
    ui.status.textContent = caption;
    ui.status.lang = isWindowCaption ? 'zh-CN' : document.documentElement.lang;
  }

  function markContentLanguage(resultLanguage) {
    const lang = { chinese: 'zh-CN', english: 'en' }[resultLanguage];
    for (const element of [ui.summary, ui.terms, ui.sentences]) {
      if (lang) element.lang = lang;
      else element.removeAttribute('lang');
    }
  }

  function showResult(result, article) {
    setSummary(result.summary);
    setStatus(result.status, true);
    ui.keywords.textContent = result.keywords;
    markContentLanguage(result.language);
    showTerms(result.terms);
    showSentences(result.sentences, result.summary_rows);
    if (result.language === null && article !== '') showError(text.neither);
  }

  // --- Commands --------------------------------------------------------------

  let running = false;

  // Runs one summary request with the commands disabled, as the window
  // does during a run; fn returns the text of the article it summarised.
  async function run(fn) {
    if (running) return;
    running = true;
    const focused = document.activeElement;
    for (const command of commands) command.disabled = true;
    ui.title.readOnly = ui.article.readOnly = ui.summary.readOnly = true;
    document.body.setAttribute('aria-busy', 'true');
    clearMessages();
    setSummary('');
    setStatus(text.running);
    try {
      await fn();
    } catch (error) {
      setStatus('');
      reportFailure(error);
    } finally {
      running = false;
      for (const command of commands) command.disabled = false;
      ui.title.readOnly = ui.article.readOnly = ui.summary.readOnly = false;
      document.body.removeAttribute('aria-busy');
      // A disabled button loses the focus; give it back.
      if (focused instanceof HTMLElement && document.activeElement !== focused) focused.focus();
    }
  }

  function summarizeTyped() {
    return run(async () => {
      const article = ui.article.value;
      const response = await request('v1/summarize', {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({
          title: ui.title.value,
          article,
          length_class: Number(ui.length.value),
        }),
      });
      showResult(await readResult(response, text.refusedArticle), article);
    });
  }

  // The text of file bytes as the server reads them with encoding=auto: a
  // byte-order mark decides, else UTF-8 if well formed, else GB18030 (any
  // other bytes the server refuses, so they never get here). Line breaks
  // become LF, as the front ends give them back.
  function decodeFile(bytes) {
    const starts = (...prefix) => prefix.every((byte, i) => bytes[i] === byte);
    let decoded;
    if (starts(0xff, 0xfe)) decoded = new TextDecoder('utf-16le').decode(bytes);
    else if (starts(0xfe, 0xff)) decoded = new TextDecoder('utf-16be').decode(bytes);
    else if (starts(0x84, 0x31, 0x95, 0x33)) decoded = new TextDecoder('gb18030').decode(bytes.subarray(4));
    else {
      try {
        decoded = new TextDecoder('utf-8', { fatal: true }).decode(bytes);
      } catch {
        decoded = new TextDecoder('gb18030').decode(bytes);
      }
    }
    return decoded.replace(/\r\n?/g, '\n');
  }

  function summarizeFile(file) {
    return run(async () => {
      if (file.size > MAX_FILE_BYTES) throw new ShownError(text.tooLarge);
      const bytes = new Uint8Array(await file.arrayBuffer());
      const query = [
        `title=${encodeURIComponent(ui.title.value)}`,
        `length_class=${encodeURIComponent(ui.length.value)}`,
        'encoding=auto',
      ].join('&');
      const response = await request(`v1/summarize?${query}`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/octet-stream' },
        body: bytes,
      });
      const result = await readResult(response, text.refusedFile);
      const article = decodeFile(bytes);
      ui.article.value = article;
      showResult(result, article);
      showNotices([text.fileRead(file.name), ...notesOf(response)]);
    });
  }

  function clearFields() {
    if (running) return;
    ui.article.value = '';
    setSummary('');
    ui.title.value = '';
    setStatus('');
    clearMessages();
    clearDetails();
  }

  async function loadSample(name) {
    if (running) return;
    clearMessages();
    try {
      const sample = (await loadSamples())[name];
      ui.title.value = sample.title;
      setSummary('');
      ui.article.value = sample.article;
    } catch (error) {
      reportFailure(error);
    }
  }

  function summaryFileName() {
    const base = ui.title.value.replace(/[\u0000-\u001f\u007f/\\:*?"<>|]/g, ' ').trim().slice(0, 80);
    return `${base || text.summaryFile}.txt`;
  }

  function downloadSummary() {
    const url = URL.createObjectURL(new Blob([ui.summary.value], { type: 'text/plain;charset=utf-8' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = summaryFileName();
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  // The clipboard API needs a secure context (https or localhost); a page
  // served over plain http elsewhere falls back to the selection.
  async function copySummary() {
    clearMessages();
    try {
      await navigator.clipboard.writeText(ui.summary.value);
      showNotices([text.copied]);
      return;
    } catch {
      // fall through to the older way
    }
    ui.summary.select();
    const copied = document.execCommand('copy');
    ui.copy.focus();
    if (copied) showNotices([text.copied]);
    else showError(text.copyFailed);
  }

  // --- Files dropped onto the page ------------------------------------------

  function carriesFiles(event) {
    return Array.from(event.dataTransfer?.types ?? []).includes('Files');
  }

  let dragDepth = 0;

  function wireDropTarget() {
    document.addEventListener('dragenter', (event) => {
      if (!carriesFiles(event)) return;
      dragDepth += 1;
      ui.dropOverlay.hidden = false;
    });
    document.addEventListener('dragleave', (event) => {
      if (!carriesFiles(event)) return;
      dragDepth = Math.max(0, dragDepth - 1);
      if (dragDepth === 0) ui.dropOverlay.hidden = true;
    });
    document.addEventListener('dragover', (event) => {
      if (!carriesFiles(event)) return;
      event.preventDefault();
      event.dataTransfer.dropEffect = 'copy';
    });
    document.addEventListener('drop', (event) => {
      dragDepth = 0;
      ui.dropOverlay.hidden = true;
      const file = event.dataTransfer?.files?.[0];
      if (!file) return;
      // Not into the text box, and not the browser opening the file.
      event.preventDefault();
      summarizeFile(file);
    });
  }

  // --- Start-up ---------------------------------------------------------------

  function wireCommands() {
    ui.start.addEventListener('click', summarizeTyped);
    ui.clear.addEventListener('click', clearFields);
    ui.sampleChinese.addEventListener('click', () => loadSample('chinese'));
    ui.sampleEnglish.addEventListener('click', () => loadSample('english'));
    ui.openFile.addEventListener('click', () => ui.file.click());
    ui.file.addEventListener('change', () => {
      const file = ui.file.files[0];
      ui.file.value = '';
      if (file) summarizeFile(file);
    });
    ui.copy.addEventListener('click', copySummary);
    ui.download.addEventListener('click', downloadSummary);
    ui.summary.addEventListener('input', updateSummaryCommands);
    document.addEventListener('keydown', (event) => {
      if (event.key !== 'Enter' || !(event.ctrlKey || event.metaKey)) return;
      if (ui.tokenDialog.open) return;
      event.preventDefault();
      summarizeTyped();
    });
    wireDropTarget();
  }

  // The page opens with the initial sample, as the window does.
  async function showInitialSample() {
    try {
      const { initial } = await loadSamples();
      // Not over what the user typed or opened meanwhile.
      if (ui.title.value !== '' || ui.article.value !== '') return;
      ui.title.value = initial.title;
      ui.article.value = initial.article;
    } catch (error) {
      reportFailure(error);
    }
  }

  applyLanguage();
  clearDetails();
  wireCommands();
  showInitialSample();
})();
