// The JavaScript module's typed result, under Node: summarize({..., schema:
// 2}) says what the default (schema 1) result says, places every sentence
// in its article in code points and in UTF-16 units (utf16_start,
// utf16_end, which slice the JavaScript string), takes a file's bytes
// alike, and refuses another schema.
// Run as: node typed_result_test.js path/to/quillet.js SOURCE_DIR

'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');

const createQuillet = require(path.resolve(process.argv[2]));
const source = process.argv[3];

function cleaned(text) {
  return text.replace(/[\u201c\u201d"]/g, '').replace(/；/g, '。');
}

function checkAgrees(one, two) {
  assert.strictEqual(two.language, one.language);
  assert.strictEqual(two.summary, one.summary);
  assert.strictEqual(two.sentences.length, one.sentences.length);
  const chosen = new Set(one.summary_rows.map(([, key]) => 999999 - Number(key)));
  for (const [text, score, index] of one.sentences) {
    const sentence = two.sentences[Number(index)];
    assert.strictEqual(sentence.index, Number(index));
    assert.strictEqual(sentence.text, text);
    assert.strictEqual(sentence.score, Number(score));
    assert.strictEqual(sentence.chosen, chosen.has(Number(index)));
  }
  if (one.language && one.sentences.length > 0) {
    assert.strictEqual(cleaned(two.sentences.filter(s => s.chosen).map(s => s.text).join('')),
                       two.summary);
  }
}

function checkPlaces(result) {
  const points = Array.from(result.article);  // one element per code point
  let end = 0;
  for (const sentence of result.sentences) {
    assert.ok(end <= sentence.start && sentence.start <= sentence.end &&
              sentence.end <= points.length, JSON.stringify(sentence));
    end = sentence.end;
    const stretch = result.article.slice(sentence.utf16_start, sentence.utf16_end);
    assert.strictEqual(stretch, points.slice(sentence.start, sentence.end).join(''));
    if (result.article.includes(sentence.text)) assert.ok(stretch.startsWith(sentence.text));
  }
}

(async () => {
  const quillet = await createQuillet();
  const corpus = path.join(source, 'bench', 'corpus');
  const names = fs.readdirSync(corpus).filter(name => name.endsWith('.txt')).sort();
  assert.ok(names.length > 0);
  for (const name of names) {
    const bytes = fs.readFileSync(path.join(corpus, name));
    const text = bytes.toString('utf8');
    const [title, ...rest] = text.split('\n');
    const input = {title, article: rest.join('\n'), length_class: 1};
    const one = quillet.summarize(input);
    const two = quillet.summarize({...input, schema: 2});
    checkAgrees(one, two);
    checkPlaces(two);
    assert.deepStrictEqual(two.notes, []);
    assert.deepStrictEqual(quillet.summarize({...input, schema: 1}), one);

    const fileOne = quillet.summarizeFile(bytes, {title_line: true});
    const fileTwo = quillet.summarizeFile(bytes, {title_line: true, schema: 2});
    checkAgrees(fileOne, fileTwo);
    checkPlaces(fileTwo);
  }
  // Outside the Basic Multilingual Plane a character is replaced, so the
  // article holds none; the offsets still slice the string.
  const emoji = quillet.summarize({article: 'The 😀 rail line opened today for all.', schema: 2});
  assert.deepStrictEqual(emoji.notes.map(note => note.code), ['replaced_characters']);
  checkPlaces(emoji);
  assert.deepStrictEqual(quillet.summarize({article: '', schema: 2}).notes.map(n => n.code),
                         ['empty_article']);
  assert.ok(quillet.summarize({article: 'e', schema: 3}).error.includes('schema'));
  assert.ok(quillet.summarizeFile(new Uint8Array([0x65]), {schema: '2'}).error.includes('schema'));
  console.log('typed result: ' + names.length + ' articles passed, 0 failed');
})().catch(error => {
  console.error(error);
  process.exit(1);
});
