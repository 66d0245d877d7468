"""summarize(..., schema=2): the typed result is the object quillet-cli
--json --schema 2 prints for the same input, read through typed
attributes; it says what the Summary says, and places each sentence in its
article."""

import json
import pickle

import pytest

import quillet
from conftest import corpus_articles, run_cli


@pytest.mark.parametrize("name, title, article", corpus_articles(),
                         ids=[a[0] for a in corpus_articles()])
def test_typed_result_is_the_cli_schema_2_object(name, title, article):
    for length_class in (-1, 2):
        typed = quillet.summarize(article, title, length_class, schema=2)
        expected = json.loads(run_cli("--json", "--schema", "2", "--title", title,
                                      "-l", length_class, stdin=article.encode()))
        assert typed.to_dict() == expected
        for member, value in expected.items():
            assert getattr(typed, member) == value, member

        # The same summary, sentences and scores as the Summary's.
        summary = quillet.summarize(article, title, length_class)
        assert typed.summary == summary.summary and typed.language == summary.language
        by_index = {s["index"]: s for s in typed.sentences}
        assert {(text, float(score), int(index)) for text, score, index in summary.sentences} == \
            {(s["text"], s["score"], s["index"]) for s in by_index.values()}
        for sentence in typed.sentences:
            stretch = typed.article[sentence["start"]:sentence["end"]]
            if sentence["text"] in typed.article:
                assert stretch.startswith(sentence["text"])


def test_typed_result_is_a_value():
    typed = quillet.summarize("The rail line opened today. The city is glad of it.", schema=2)
    assert isinstance(typed, quillet.TypedSummary)
    assert not isinstance(typed, quillet.Summary)
    again = pickle.loads(pickle.dumps(typed))
    assert again == typed and hash(again) == hash(typed)
    assert typed != quillet.summarize("The rail line opened today. The city is glad.", schema=2)
    assert repr(typed).startswith("TypedSummary(language='english'")
    assert json.loads(json.dumps(typed.to_dict())) == typed.to_dict()
    with pytest.raises(AttributeError):
        typed.summary = "x"


def test_typed_notes_and_bytes():
    empty = quillet.summarize("", schema=2)
    assert [n["code"] for n in empty.notes] == ["empty_article"]
    assert empty.article_length is None and empty.sentences == []
    gbk = "今天的天气很好，我们一起去公园散步。".encode("gbk")
    typed = quillet.summarize(gbk, encoding="auto", schema=2)
    assert [n["code"] for n in typed.notes] == ["guessed_encoding"]
    assert typed.article == "今天的天气很好，我们一起去公园散步。"
    assert typed.sentences[0]["start"] == 0 and typed.sentences[0]["end"] == 18


@pytest.mark.parametrize("schema", [0, 3, "2", 2.0, True])
def test_a_schema_other_than_1_or_2_is_refused(schema):
    with pytest.raises((TypeError, ValueError), match="schema"):
        quillet.summarize("e", schema=schema)


def test_jsonl_line_with_schema_2_is_the_cli_line(tmp_path):
    lines = [b'{"id": [1, "a"], "article": "The rail line opened today for all of us."}',
             b'{"id": 5, "article": 5}', b'{"artcle": "typo"}',
             b'{"article": "e", "lenght_class": 1}']
    path = tmp_path / "batch.jsonl"
    path.write_bytes(b"\n".join(lines) + b"\n")
    expected = run_cli("--jsonl", "--schema", "2", path).decode().splitlines()
    assert [quillet.jsonl_line(line, n, schema=2) for n, line in enumerate(lines, 1)] == expected
