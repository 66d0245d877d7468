#!/usr/bin/python3
"""Writes the Chinese news pages that bench/extraction_f1.py scores: each
article of bench/corpus/zh_*.txt placed in a page among the boilerplate of
a Chinese news site (navigation, breadcrumbs, share buttons, related
links, a ranking box, readers' comments, footer), in one of four layouts
modelled on how such sites are built, one of them an old table layout in
GB2312. NAME.html is the page, NAME.txt the article's paragraphs, one a
line, as the extraction should find them.

  bench/extraction-zh/make_pages.py   (rewrites the pages beside it)
"""

import html
import pathlib

HERE = pathlib.Path(__file__).resolve().parent
CORPUS = HERE.parent / "corpus"

NAV = ["首页", "新闻", "国内", "国际", "财经", "科技", "体育", "娱乐", "汽车", "房产", "教育", "健康"]
RELATED = [
    "北原市今年将新建十二处社区公园，市民休闲有了新去处",
    "临川经济开发区一季度招商引资同比增长两成",
    "暑期将至，多地博物馆推出夜间开放和研学活动",
    "专家解读：新能源汽车下乡政策带来哪些实惠",
    "城南老旧小区改造进入收尾阶段，加装电梯四十部",
    "高校毕业生就业季：这些行业招聘需求旺盛",
]
HOT = ["暴雨预警升级，多地学校停课", "新一轮消费券今日发放", "地铁五号线延长线开通时间确定",
       "夏季用电高峰来临，电网全力保供", "全国中学生运动会开幕"]
COMMENTS = [
    ("江边的风", "这是好事啊，希望能坚持办下去，别一阵风就过去了。"),
    ("老张爱喝茶", "我家附近也有类似的项目，确实方便了不少，点赞！"),
    ("匿名网友", "说得好听，实际效果还要看以后，大家拭目以待吧。"),
    ("小城故事", "支持！政府多办这样的实事，老百姓心里有数。"),
]
FOOTER = ("关于我们 | 联系我们 | 广告服务 | 网站地图 | 法律声明",
          "Copyright © 2026 北原新闻网 版权所有 京ICP备00000000号 违法和不良信息举报电话：12345")


def load(path):
    lines = [l.strip() for l in path.read_text(encoding="utf-8").splitlines()]
    title = lines[0]
    paragraphs = [l for l in lines[1:] if l]
    return title, paragraphs


def links(items, prefix="/news/"):
    return "".join(f'<li><a href="{prefix}{i}.html">{html.escape(t)}</a></li>' for i, t in enumerate(items))


def portal(title, paragraphs):
    body = "".join(f"<p>{html.escape(p)}</p>\n" for p in paragraphs)
    comments = "".join(
        f'<div class="comment-item"><span class="user">{u}</span><p>{c}</p>'
        f'<span class="time">2026-05-1{i} 08:3{i}</span> <a href="#">回复</a> <a href="#">赞(1{i})</a></div>'
        for i, (u, c) in enumerate(COMMENTS))
    return f"""<!DOCTYPE html>
<html lang="zh-CN"><head><meta charset="utf-8">
<title>{html.escape(title)}_新闻中心_北原新闻网</title>
<meta name="keywords" content="北原,新闻">
<script>var _hmt = _hmt || []; (function() {{ var hm = document.createElement("script"); }})();</script>
<style>.nav li {{ float: left; }}</style></head>
<body>
<div class="top-bar"><a href="/login">登录</a> | <a href="/reg">注册</a> | <a href="/app">手机版</a></div>
<div class="nav"><ul>{links(NAV, "/channel/")}</ul></div>
<div class="crumbs"><a href="/">北原新闻网</a> &gt; <a href="/news">新闻中心</a> &gt; 正文</div>
<div class="main-wrap">
 <div class="left">
  <h1 class="article-title">{html.escape(title)}</h1>
  <div class="article-info">2026年05月18日 09:12　来源：北原日报　作者：记者 王晓明</div>
  <div class="share-bar">分享到：<a href="#">微信</a> <a href="#">微博</a> <a href="#">QQ空间</a></div>
  <div id="article" class="article-content">
{body}  <p class="editor">（责任编辑：李华）</p>
  </div>
  <div class="related"><h3>相关新闻</h3><ul>{links(RELATED)}</ul></div>
  <div class="comment-area"><h3>网友评论</h3>{comments}
   <textarea placeholder="说两句吧"></textarea><button>发表评论</button></div>
 </div>
 <div class="right">
  <div class="hot-rank"><h3>热点排行</h3><ol>{links(HOT, "/hot/")}</ol></div>
  <div class="ad-box"><a href="/ad"><img src="/ad.jpg" alt="广告"></a></div>
 </div>
</div>
<div class="footer"><p>{FOOTER[0]}</p><p>{FOOTER[1]}</p></div>
</body></html>
"""


def table_gb2312(title, paragraphs):
    body = "<br>\n".join("　　" + html.escape(p) for p in paragraphs)
    return f"""<html><head><meta http-equiv="Content-Type" content="text/html; charset=gb2312">
<title>{html.escape(title)}-北原在线</title></head>
<body topmargin=0>
<table width=960 align=center><tr><td>{" | ".join(f'<a href="/c/{i}">{n}</a>' for i, n in enumerate(NAV))}</td></tr></table>
<table width=960 align=center><tr>
<td width=700 valign=top>
 <table width=100%><tr><td align=center><font size=5><b>{html.escape(title)}</b></font></td></tr>
 <tr><td align=center><font color=gray>发布时间：2026-05-18　来源：北原在线　点击数：1024</font></td></tr>
 <tr><td class=content>
{body}
 </td></tr>
 <tr><td><b>上一篇：</b><a href="/p/1">{RELATED[0]}</a><br><b>下一篇：</b><a href="/p/2">{RELATED[1]}</a></td></tr>
 </table>
</td>
<td width=260 valign=top>
 <table><tr><td><b>最新文章</b></td></tr>{"".join(f'<tr><td>·<a href="/n/{i}">{t}</a></td></tr>' for i, t in enumerate(RELATED + HOT))}</table>
</td></tr></table>
<table width=960 align=center><tr><td align=center>{FOOTER[0]}<br>{FOOTER[1]}</td></tr></table>
</body></html>
"""


def modern(title, paragraphs):
    half = len(paragraphs) // 2
    first = "".join(f"<p>{html.escape(p)}</p>" for p in paragraphs[:half])
    second = "".join(f"<p>{html.escape(p)}</p>" for p in paragraphs[half:])
    comments = "".join(
        f'<li class="comment"><div class="avatar"></div><div><b>{u}</b><p>{c}</p></div></li>'
        for u, c in COMMENTS)
    return f"""<!doctype html>
<html lang="zh"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width">
<meta property="og:title" content="{html.escape(title)}">
<title>{html.escape(title)} | 北原观察</title>
<link rel="stylesheet" href="/s.css"></head>
<body>
<header class="site-header"><a class="logo" href="/">北原观察</a>
<nav class="site-nav"><ul>{links(NAV, "/t/")}</ul></nav>
<form class="search"><input name="q" placeholder="搜索"><button>搜索</button></form></header>
<main>
<article class="post">
 <header><h1>{html.escape(title)}</h1><p class="byline">文／本网记者　2026-05-18 10:24</p></header>
 <section class="post-body">{first}
 <div class="inline-ad" aria-hidden="true">广告　扫码下载客户端，阅读更多精彩内容</div>
 {second}</section>
 <footer class="post-footer"><ul class="tags"><li><a href="/tag/1">民生</a></li><li><a href="/tag/2">城市</a></li></ul>
 <div class="social-share"><button>分享</button><button>收藏</button></div></footer>
</article>
<aside class="related-posts"><h2>相关阅读</h2><ul>{links(RELATED, "/a/")}</ul></aside>
<section id="comments"><h2>评论（{len(COMMENTS)}）</h2><ol>{comments}</ol></section>
</main>
<div class="modal" style="display:none">订阅我们的新闻简报，每天早上收到最重要的新闻。</div>
<footer class="site-footer"><p>{FOOTER[0]}</p><small>{FOOTER[1]}</small></footer>
</body></html>
"""


def plain_divs(title, paragraphs):
    body = "".join(f'<div class="t2">{html.escape(p)}</div>' for p in paragraphs)
    comments = "".join(f'<div class="r1"><span>{u}：</span>{c}</div>' for u, c in COMMENTS)
    return f"""<!DOCTYPE html><html><head><meta charset="UTF-8"><title>{html.escape(title)}</title></head>
<body><div class="w">
<div class="h"><div class="h1">{"".join(f'<a href="/x/{i}">{n}</a>' for i, n in enumerate(NAV))}</div></div>
<div class="b"><div class="b1">
<div class="tt">{html.escape(title)}</div><div class="ti">05-18 10:00 · 北原早报</div>
{body}
<div class="x1">{"".join(f'<div class="x2"><a href="/r/{i}">{t}</a><span>北原早报 · 3小时前</span></div>' for i, t in enumerate(RELATED))}</div>
<div class="r0">热门评论{comments}</div>
</div></div>
<div class="f">{FOOTER[1]}</div></div></body></html>
"""


LAYOUTS = [portal, table_gb2312, modern, plain_divs]


def main():
    for i, path in enumerate(sorted(CORPUS.glob("zh_*.txt"))):
        title, paragraphs = load(path)
        layout = LAYOUTS[i % len(LAYOUTS)]
        page = layout(title, paragraphs)
        name = f"{path.stem.removeprefix('zh_')}-{layout.__name__.replace('_', '-')}"
        encoding = "gb18030" if layout is table_gb2312 else "utf-8"
        (HERE / f"{name}.html").write_bytes(page.encode(encoding))
        (HERE / f"{name}.txt").write_text("\n".join(paragraphs) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
