#!/usr/bin/python3
"""Stresses the choice of a page's article: variants of known pages, as other sites build them.

Pages whose article is known (the tuned parts of the two development sets
and the Chinese news pages of bench/extraction-zh/) are rewritten the ways
real sites differ from them, each variant keeping the article and adding
or reshaping what is around it:

  a  readers' comments after the article, many and long (running text),
     a1 under the names sites give them, a2 under neutral names;
  b  a list of other articles whose items carry a sentence or two of
     summary: b1 named and labelled "Most read", b2 neutral, unlabelled;
  c  a site's legal and privacy text: c1 a long footer at the page's end,
     c2 right after the article in a plain box, c3 a cookie notice first;
  d  the article split into sibling boxes by advertisements, newsletter
     inserts, pull quotes and figures;
  e  the article written as text and <br> in one box (e1), in a table
     layout beside a menu and a sidebar (e2), as <div>s without <p> (e3);
  f  a notice box before the article's first paragraph (f1), a table of
     contents after it with an infobox before (f2);
  g  long author biographies in a sidebar after the article (g1) and in a
     column before it (g2).

The language of what is added follows the page's (English, German or
Chinese). Each variant is read by quillet_read_documents and scored as
bench/extraction_f1.py scores pages: precision and recall over 4-token
shingles against the page's expected text (the development set's expected
text; the Chinese pages' article; for the snippet set, whose expected text
is partial, what the reader takes from the page as it is, on pages where
that holds every segment that must be kept and none that must not). A
variant loses the article when its recall falls under 0.5 where the page
as it is scores at least that; the F1 drop is the page's F1 less the
variant's. Variants come from a fixed seed, so runs compare.

Cost: one reader process per 64 pages; about four minutes for the
default sample (4,500 variants) on two busy cores.

  bench/extraction_stress.py [--reader build/bin/quillet_read_documents]
      [--snippets N] [--seed S] [--only KINDS] [--worst N] [--keep DIR]
"""

import argparse
import html
import html.parser
import json
import os
import random
import re
import subprocess
import sys
import tarfile
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)

import extraction_f1  # noqa: E402  (the scoring and the development set's split)
import extraction_snippets  # noqa: E402

# --------------------------------------------------------------------------
# Text to add, by language: prose enough that it reads as running text.

COMMENT_SENTENCES = {
    "en": [
        "I have lived in this town for thirty years, and I have never seen the council act this quickly on anything.",
        "Thanks for writing this, it explains the background much better than the coverage I read yesterday.",
        "The figures in the third paragraph do not add up, unless I am missing something about how they were counted.",
        "My daughter works in the sector, and she says the real problem is staffing, not money.",
        "Honestly, this is what happens when nobody bothers to read the report before voting on it.",
        "I disagree with the previous commenter; the plan was debated for months and the details were public.",
        "Does anyone know whether the changes apply to people who signed up before last year?",
        "We tried something similar where I live, and it worked well for about two years before the funding ran out.",
        "Great article, but I wish you had asked the other side for their view as well.",
        "The comparison with other countries is misleading, because their systems are organised very differently.",
        "This is exactly why local journalism matters, so please keep covering the story.",
        "I called the office this morning, and they could not tell me when the new rules take effect.",
        "It is easy to criticise from the outside, but the people doing the work deserve some credit.",
        "Interesting read, although the headline promises more than the article delivers.",
        "Can we please stop pretending that this will be cheap, because it never is.",
        "My neighbours and I wrote to our representative twice, and we are still waiting for an answer.",
        "The last time they promised this, prices went up and the service got worse.",
        "I appreciate the balanced tone, which is rare these days.",
        "Some of the quotes seem to be taken out of context, and the full interview tells a different story.",
        "Let us see what happens after the election, since nothing will change before then.",
        "As a teacher, I can tell you that the children notice these decisions long before the adults do.",
        "Who is going to pay for all of this in ten years, when the grants have run out?",
    ],
    "de": [
        "Ich wohne seit dreißig Jahren in dieser Stadt und habe noch nie erlebt, dass der Rat so schnell entscheidet.",
        "Danke für den Artikel, er erklärt die Hintergründe viel besser als alles, was ich gestern gelesen habe.",
        "Die Zahlen im dritten Absatz passen nicht zusammen, oder habe ich etwas übersehen?",
        "Meine Tochter arbeitet in der Branche, und sie sagt, das eigentliche Problem ist das Personal, nicht das Geld.",
        "Ehrlich gesagt passiert genau das, wenn niemand den Bericht liest, bevor abgestimmt wird.",
        "Ich sehe das anders als mein Vorredner, denn der Plan wurde monatelang öffentlich diskutiert.",
        "Weiß jemand, ob die Änderungen auch für alle gelten, die sich schon letztes Jahr angemeldet haben?",
        "Bei uns im Ort gab es so etwas schon, und es hat zwei Jahre gut funktioniert, bis das Geld weg war.",
        "Guter Artikel, aber man hätte auch die Gegenseite zu Wort kommen lassen sollen.",
        "Der Vergleich mit anderen Ländern hinkt, weil dort alles ganz anders organisiert ist.",
        "Genau deshalb brauchen wir Lokaljournalismus, also bleiben Sie bitte an dem Thema dran.",
        "Ich habe heute Morgen im Amt angerufen, aber dort konnte mir niemand sagen, ab wann die Regeln gelten.",
        "Von außen lässt sich leicht kritisieren, aber die Leute, die die Arbeit machen, verdienen Anerkennung.",
        "Interessant zu lesen, auch wenn die Überschrift mehr verspricht, als der Text hält.",
        "Hören wir doch bitte auf so zu tun, als würde das billig, denn das wird es nie.",
        "Meine Nachbarn und ich haben zweimal an unseren Abgeordneten geschrieben und warten noch immer auf Antwort.",
        "Beim letzten Mal wurde das auch versprochen, und danach stiegen die Preise und der Service wurde schlechter.",
        "Ich schätze den sachlichen Ton, der heutzutage leider selten geworden ist.",
        "Einige Zitate wirken aus dem Zusammenhang gerissen, das ganze Interview klingt anders.",
        "Warten wir ab, was nach der Wahl passiert, vorher ändert sich sowieso nichts.",
        "Als Lehrerin kann ich sagen, dass die Kinder solche Entscheidungen lange vor den Erwachsenen merken.",
        "Wer soll das alles in zehn Jahren bezahlen, wenn die Fördermittel aufgebraucht sind?",
    ],
    "zh": [
        "我在这个城市住了三十年，还从来没见过有关部门这么快就拿出方案。",
        "感谢作者的分析，比我昨天看到的几篇报道都讲得清楚，背景交代得很到位。",
        "文中第三段的数字好像对不上，不知道是统计口径不同还是我理解错了。",
        "我女儿就在这个行业工作，她说真正的问题是人手不够，而不是经费。",
        "说实话，如果大家在表决之前认真看一看报告，就不会出现这种情况了。",
        "我不同意楼上的看法，这个方案讨论了好几个月，细节也都是公开的。",
        "请问有人知道，去年之前已经登记的人是否也适用新的规定？",
        "我们那里几年前也搞过类似的试点，前两年效果不错，后来资金跟不上就停了。",
        "文章写得不错，但是希望记者也能听一听另一方的意见，这样更全面。",
        "拿国外的情况来比较并不合适，因为人家的制度和我们完全不一样。",
        "这正是地方新闻的价值所在，希望媒体继续跟踪报道，不要一阵风就过去了。",
        "今天上午我打电话到办事窗口咨询，工作人员也说不清楚新规什么时候实施。",
        "站在外面批评总是容易的，真正干活的人也应该得到一些理解和肯定。",
        "内容挺有意思，不过标题有点夸大，正文并没有说得那么严重。",
        "别再说这件事花不了多少钱了，以往的经验告诉我们从来都不便宜。",
        "我和几位邻居给代表写过两次信，到现在还在等回复，希望能有个说法。",
        "上次也是这么承诺的，结果价格涨了，服务反而变差了，老百姓心里有数。",
        "难得看到这么客观平和的报道，现在这样的文章越来越少了。",
        "有些引语似乎是断章取义，完整的采访内容其实是另外一个意思。",
        "作为一名老师，我可以说孩子们往往比大人更早感受到这些政策的变化。",
        "十年以后补贴用完了，这些费用到底由谁来承担，还是要提前想清楚。",
    ],
}

NAMES = {
    "en": ["Margaret Hill", "dave_k", "Tom from Leeds", "R. Okafor", "sunnyday77", "Priya S.",
           "oldtimer", "J. Castellano", "Ben W.", "northern_lass", "Frank Meyers", "anon123"],
    "de": ["Klaus M.", "Petra Wagner", "hanseat_1970", "Bürger aus Kassel", "S. Yilmaz",
           "Gerd", "waldlaeufer", "Monika R.", "T. Brandt", "Leserin_K", "Uwe S.", "Stadtkind"],
    "zh": ["江边的风", "老张说事", "小林", "北京网友", "匿名用户", "春天里", "一只大白",
           "读者王先生", "海边的猫", "城南旧事", "热心市民李女士", "山里人"],
}

STAMPS = {
    "en": lambda r: f"{r.choice(['March', 'June', 'October'])} {r.randint(1, 28)}, 2024 at "
                    f"{r.randint(1, 12)}:{r.randint(10, 59)} {r.choice(['am', 'pm'])}",
    "de": lambda r: f"{r.randint(1, 28)}. {r.choice(['März', 'Juni', 'Oktober'])} 2024 um "
                    f"{r.randint(7, 22)}:{r.randint(10, 59)} Uhr",
    "zh": lambda r: f"2024-0{r.randint(1, 9)}-{r.randint(10, 28)} {r.randint(7, 22)}:{r.randint(10, 59)}",
}

WORDS = {  # reply, like, count of comments, newsletter button, advertisement
    "en": {"reply": "Reply", "like": "Like", "says": "says:", "ad": "Advertisement",
           "comments": "{n} thoughts on this story", "neutral_label": "Join the conversation",
           "most_read": "Most read", "contents": "Contents", "email": "Your email address",
           "signup": "Sign up"},
    "de": {"reply": "Antworten", "like": "Gefällt mir", "says": "sagt:", "ad": "Anzeige",
           "comments": "{n} Gedanken zu diesem Beitrag", "neutral_label": "Diskutieren Sie mit",
           "most_read": "Meistgelesen", "contents": "Inhaltsverzeichnis",
           "email": "Ihre E-Mail-Adresse", "signup": "Anmelden"},
    "zh": {"reply": "回复", "like": "赞", "says": "说：", "ad": "广告",
           "comments": "共{n}条评论", "neutral_label": "说两句", "most_read": "阅读排行",
           "contents": "目录", "email": "电子邮箱", "signup": "订阅"},
}

HEADLINES = {
    "en": ["City approves new budget after marathon session", "Storm leaves thousands without power",
           "Local bakery wins national award", "Schools to get new science labs",
           "Rail strike called off at the last minute", "Hospital waiting lists grow again",
           "Museum reopens after two-year refit", "Farmers warn of poor harvest",
           "New bridge opens to traffic", "Council rejects plans for tower block",
           "Police appeal for witnesses after crash", "University cuts courses amid deficit",
           "River clean-up draws hundreds of volunteers", "Housing prices fall for third month"],
    "de": ["Stadtrat beschließt neuen Haushalt", "Sturm legt Stromversorgung lahm",
           "Bäckerei aus der Region gewinnt Preis", "Schulen bekommen neue Labore",
           "Bahnstreik in letzter Minute abgesagt", "Wartelisten in Kliniken werden länger",
           "Museum öffnet nach Umbau wieder", "Landwirte befürchten schlechte Ernte",
           "Neue Brücke für den Verkehr freigegeben", "Hochhauspläne abgelehnt",
           "Polizei sucht Zeugen nach Unfall", "Universität streicht Studiengänge",
           "Hunderte helfen beim Flussputz", "Mieten steigen weiter"],
    "zh": ["市政府通过新年度预算方案", "暴雨导致上万户居民停电", "本地老字号面包店获全国大奖",
           "全市中小学将新建科学实验室", "铁路罢工在最后一刻取消", "医院排队就诊时间再度延长",
           "博物馆历时两年改造后重新开放", "农民担忧今年收成不佳", "跨江新桥正式通车",
           "高层住宅项目规划未获批准", "警方就交通事故征集目击者", "高校因财政赤字削减专业",
           "数百名志愿者参加河道清洁", "房价连续三个月下跌"],
}

SUMMARIES = {
    "en": ["The decision came after months of debate and a public consultation that drew thousands of responses.",
           "Officials said the work would take at least a year, and residents should expect delays.",
           "Critics argue the plan does little for the people who need help the most.",
           "The figures, published on Monday, show a sharp rise compared with the same period last year.",
           "Supporters say the change is long overdue, while opponents worry about the cost.",
           "Here is what we know so far, and what happens next.",
           "The announcement surprised many, including members of the governing party."],
    "de": ["Die Entscheidung fiel nach monatelanger Debatte und einer Bürgerbeteiligung mit tausenden Eingaben.",
           "Nach Angaben der Stadt dauern die Arbeiten mindestens ein Jahr, Anwohner müssen mit Einschränkungen rechnen.",
           "Kritiker bemängeln, dass der Plan den Bedürftigsten kaum hilft.",
           "Die am Montag veröffentlichten Zahlen zeigen einen deutlichen Anstieg gegenüber dem Vorjahr.",
           "Befürworter halten die Änderung für überfällig, Gegner sorgen sich um die Kosten.",
           "Was wir bisher wissen und wie es jetzt weitergeht.",
           "Die Ankündigung überraschte viele, auch in den Reihen der Regierungspartei."],
    "zh": ["这一决定是在经过数月讨论和广泛征求公众意见之后作出的，共收到数千条建议。",
           "有关部门表示，相关工程至少需要一年时间，周边居民出行可能会受到影响。",
           "批评者认为，该方案对最需要帮助的群体作用有限。",
           "周一公布的数据显示，与去年同期相比出现了明显增长。",
           "支持者认为这一调整早该进行，反对者则担心费用过高。",
           "目前已知的情况以及下一步的安排，记者为您梳理如下。",
           "这一消息出乎许多人的意料，执政党内部也有不同声音。"],
}

LEGAL = {
    "en": ["We use cookies and similar technologies to recognise your repeat visits and preferences, to measure the effectiveness of campaigns, and to improve our websites.",
           "By continuing to browse this site, you agree to our use of cookies as described in our Cookie Policy, which you can change at any time in your settings.",
           "The personal data we collect is processed in accordance with our Privacy Policy and applicable data protection law, including the rights to access, correct and erase your data.",
           "Our partners may combine this information with other information you have provided to them or that they have collected from your use of their services.",
           "All content on this website, including text, images and graphics, is protected by copyright and may not be reproduced, distributed or transmitted without prior written permission.",
           "The information provided is for general purposes only and does not constitute legal, financial or professional advice; we accept no liability for decisions made on the basis of it.",
           "Links to third-party websites are provided for convenience, and we are not responsible for the content or privacy practices of those sites.",
           "If you have questions about these terms, you may contact our data protection officer in writing at the address given in the imprint.",
           "© 2024 The Daily Courier Ltd. All rights reserved. Registered in England and Wales, company number 01234567."],
    "de": ["Wir verwenden Cookies und ähnliche Technologien, um wiederholte Besuche und Einstellungen zu erkennen, die Wirksamkeit von Kampagnen zu messen und unsere Angebote zu verbessern.",
           "Wenn Sie diese Seite weiter nutzen, stimmen Sie der Verwendung von Cookies gemäß unserer Cookie-Richtlinie zu, die Sie jederzeit in den Einstellungen ändern können.",
           "Die von uns erhobenen personenbezogenen Daten werden nach unserer Datenschutzerklärung und dem geltenden Datenschutzrecht verarbeitet, einschließlich Ihres Rechts auf Auskunft, Berichtigung und Löschung.",
           "Unsere Partner führen diese Informationen möglicherweise mit weiteren Daten zusammen, die Sie ihnen bereitgestellt haben oder die sie im Rahmen Ihrer Nutzung der Dienste gesammelt haben.",
           "Alle Inhalte dieser Website, insbesondere Texte, Fotografien und Grafiken, sind urheberrechtlich geschützt und dürfen ohne vorherige schriftliche Zustimmung nicht vervielfältigt werden.",
           "Die bereitgestellten Informationen dienen nur allgemeinen Zwecken und stellen keine Rechts-, Finanz- oder Fachberatung dar; eine Haftung für darauf gestützte Entscheidungen ist ausgeschlossen.",
           "Für die Inhalte verlinkter Seiten Dritter sind ausschließlich deren Betreiber verantwortlich, wir machen uns diese Inhalte nicht zu eigen.",
           "Bei Fragen zu diesen Bestimmungen wenden Sie sich bitte schriftlich an unseren Datenschutzbeauftragten unter der im Impressum genannten Anschrift.",
           "© 2024 Kurier Verlag GmbH. Alle Rechte vorbehalten."],
    "zh": ["本网站使用cookie及类似技术，用于识别您的重复访问和偏好设置、衡量推广活动的效果并改进我们的网站服务。",
           "继续浏览本网站即表示您同意我们按照《Cookie政策》使用cookie，您可以随时在设置中更改您的选择。",
           "我们收集的个人信息将依照《隐私政策》及相关法律法规进行处理，您享有查询、更正和删除个人信息的权利。",
           "我们的合作伙伴可能会将上述信息与您向其提供的其他信息或其在您使用其服务过程中收集的信息相结合。",
           "本网站所有内容，包括文字、图片和图表，均受著作权法保护，未经书面授权，任何单位和个人不得转载、摘编或以其他方式使用。",
           "本网站提供的信息仅供参考，不构成任何法律、投资或专业建议，本网站不对据此作出的任何决定承担责任。",
           "本网站提供的第三方网站链接仅为方便用户，本网站对第三方网站的内容及隐私保护措施不承担任何责任。",
           "如对本声明有任何疑问，请通过网站公布的地址以书面形式与我们的个人信息保护负责人联系。",
           "Copyright © 2024 北原日报社 版权所有 京ICP备00000000号"],
}

BIO = {
    "en": ["{name} is a senior correspondent who covers energy, climate and the economy.",
           "Before joining the paper in 2015, {name} reported from Brussels and Nairobi for a news agency, and later edited its weekend magazine.",
           "{name} studied history and economics, and has written two books about the politics of water.",
           "Their reporting on flooding in coastal towns won a regional press award in 2021.",
           "When not working, {name} teaches a course on data journalism and runs long distances badly."],
    "de": ["{name} ist Korrespondentin für Energie, Klima und Wirtschaft.",
           "Bevor {name} 2015 zur Zeitung kam, berichtete sie für eine Nachrichtenagentur aus Brüssel und Nairobi und leitete später deren Wochenendmagazin.",
           "{name} hat Geschichte und Volkswirtschaft studiert und zwei Bücher über die Politik des Wassers geschrieben.",
           "Für ihre Berichte über Hochwasser an der Küste erhielt sie 2021 einen regionalen Journalistenpreis.",
           "In ihrer freien Zeit unterrichtet {name} Datenjournalismus und läuft, eher langsam, lange Strecken."],
    "zh": ["{name}，本报资深记者，长期关注能源、气候和经济领域。",
           "{name}于2015年加入本报，此前曾在通讯社驻外工作多年，后担任周末版主编。",
           "{name}毕业于历史和经济学专业，著有两部关于水资源政策的专著。",
           "其关于沿海城市洪涝灾害的系列报道曾获2021年度地区新闻奖。",
           "工作之余，{name}还在高校讲授数据新闻课程，也是一名长跑爱好者。"],
}

INSERTS = {
    "en": {"newsletter": ("Get our morning briefing",
                          "Sign up to receive the day's most important stories in your inbox every weekday morning. You can unsubscribe at any time."),
           "caption": "The site of the proposed development, seen from the river. Photo: Anna Berg/Reuters",
           "notice": "This article needs additional citations for verification. Please help improve this article by adding citations to reliable sources. Unsourced material may be challenged and removed.",
           "infobox": [("Founded", "1887"), ("Population", "214,000 (2021)"), ("Area", "118 km²"),
                       ("Mayor", "Helen Ward"), ("Website", "example.org")],
           "sections": ["History", "Geography", "Economy", "Culture", "See also", "References"]},
    "de": {"newsletter": ("Unser Newsletter am Morgen",
                          "Melden Sie sich an und erhalten Sie werktags die wichtigsten Nachrichten des Tages in Ihr Postfach. Die Abmeldung ist jederzeit möglich."),
           "caption": "Das geplante Baugebiet, vom Fluss aus gesehen. Foto: Anna Berg/dpa",
           "notice": "Dieser Artikel oder nachfolgende Abschnitt ist nicht hinreichend mit Belegen ausgestattet. Die fraglichen Angaben werden daher möglicherweise demnächst entfernt. Bitte hilf mit, indem du die Angaben recherchierst und gute Belege einfügst.",
           "infobox": [("Gegründet", "1887"), ("Einwohner", "214.000 (2021)"), ("Fläche", "118 km²"),
                       ("Bürgermeisterin", "Helene Wart"), ("Website", "example.org")],
           "sections": ["Geschichte", "Geographie", "Wirtschaft", "Kultur", "Siehe auch", "Einzelnachweise"]},
    "zh": {"newsletter": ("订阅早间新闻",
                          "每个工作日早上，我们将当天最重要的新闻发送到您的邮箱，您可以随时取消订阅。"),
           "caption": "规划中的开发区域，从江边望去。摄影：王晓明",
           "notice": "本条目需要补充更多来源。请协助补充多方面可靠来源以改善这篇条目，无法查证的内容可能会因为异议提出而被移除。",
           "infobox": [("成立", "1887年"), ("人口", "21.4万（2021年）"), ("面积", "118平方公里"),
                       ("市长", "王海伦"), ("网站", "example.org")],
           "sections": ["历史", "地理", "经济", "文化", "参见", "参考文献"]},
}

MENU = {"en": ["Home", "News", "Sport", "Business", "Opinion", "Culture", "Travel"],
        "de": ["Startseite", "Nachrichten", "Sport", "Wirtschaft", "Meinung", "Kultur", "Reisen"],
        "zh": ["首页", "新闻", "体育", "财经", "评论", "文化", "旅游"]}

# --------------------------------------------------------------------------
# Pages: their text decoded, a tree with source offsets, the article's box.

HAN = re.compile("[\u3400-\u4dbf\u4e00-\u9fff]")
GERMAN = re.compile(r"\b(und|der|die|das|nicht|ist|mit|auf|sich|für)\b")
CHARSET = re.compile(rb"""<meta[^>]*charset\s*=\s*["']?([\w.:-]+)""", re.I)
CHARSET_TEXT = re.compile(r"""(<meta[^>]*charset\s*=\s*["']?)([\w.:-]+)""", re.I)


def decode(raw):
    """The page's text, as its declaration or its bytes say."""
    if raw.startswith(b"\xef\xbb\xbf"):
        return raw[3:].decode("utf-8", errors="replace")
    found = CHARSET.search(raw[:4096])
    tries = ["utf-8", "gb18030", "windows-1252"]
    if found:
        declared = found.group(1).decode("ascii", errors="replace").lower()
        if declared in ("gb2312", "gbk"):
            declared = "gb18030"
        tries.insert(0, declared)
    for encoding in tries:
        try:
            return raw.decode(encoding)
        except (UnicodeDecodeError, LookupError):
            continue
    return raw.decode("windows-1252", errors="replace")


def language(text):
    han = len(HAN.findall(text))
    if han > 0.2 * max(1, len(text.replace(" ", ""))) or han > 300:
        return "zh"
    words = max(1, len(text.split()))
    return "de" if len(GERMAN.findall(text.lower())) > 0.04 * words else "en"


VOID = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "param",
        "source", "track", "wbr", "keygen"}
SKIP_TEXT = {"script", "style", "noscript", "template", "head", "title", "svg", "textarea"}
CLOSES_P = {"p", "div", "ul", "ol", "table", "h1", "h2", "h3", "h4", "h5", "h6", "section",
            "article", "aside", "blockquote", "figure", "footer", "header", "form", "pre", "dl",
            "main", "nav", "hr"}
CONTAINERS = {"div", "article", "section", "main", "td", "body", "center", "font", "span",
              "blockquote", "form", "dd", "li"}


class Node:
    __slots__ = ("tag", "attrs", "start", "start_end", "end_start", "end", "parent", "children",
                 "tok_from", "tok_to", "depth")

    def __init__(self, tag, attrs, start, start_end, parent, tok_from, depth):
        self.tag, self.attrs, self.start, self.start_end = tag, attrs, start, start_end
        self.parent, self.children, self.tok_from, self.depth = parent, [], tok_from, depth
        self.end_start = self.end = None
        self.tok_to = tok_from


class Tree(html.parser.HTMLParser):
    """Elements with their offsets in the source and their range of visible tokens."""

    def __init__(self, text):
        super().__init__(convert_charrefs=True)
        self.text = text
        self.line_starts = [0]
        for m in re.finditer("\n", text):
            self.line_starts.append(m.end())
        self.nodes = []
        self.stack = []
        self.tokens = []
        self.skip = 0
        try:
            self.feed(text)
            self.close()
        except Exception:  # a page the parser cannot follow: what was read so far
            pass
        while self.stack:
            self.pop(None)

    def source_offset(self):
        line, col = self.getpos()
        return self.line_starts[line - 1] + col

    def pop(self, end_start):
        node = self.stack.pop()
        node.tok_to = len(self.tokens)
        if end_start is not None:
            node.end_start = end_start
            close = self.text.find(">", end_start)
            node.end = len(self.text) if close < 0 else close + 1
        if node.tag in SKIP_TEXT:
            self.skip -= 1

    def handle_starttag(self, tag, attrs):
        start = self.source_offset()
        raw = self.get_starttag_text() or ""
        if tag in CLOSES_P and self.stack and self.stack[-1].tag == "p":
            self.pop(None)
        if tag == "li":
            for k in range(len(self.stack) - 1, -1, -1):
                if self.stack[k].tag in ("ul", "ol"):
                    break
                if self.stack[k].tag == "li":
                    while len(self.stack) > k:
                        self.pop(None)
                    break
        parent = self.stack[-1] if self.stack else None
        node = Node(tag, dict(attrs), start, start + len(raw), parent, len(self.tokens),
                    len(self.stack))
        self.nodes.append(node)
        if parent is not None:
            parent.children.append(node)
        if tag in VOID:
            return
        self.stack.append(node)
        if tag in SKIP_TEXT:
            self.skip += 1

    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)
        if tag not in VOID and self.stack and self.stack[-1].tag == tag:
            self.stack[-1].end_start = None
            self.pop(None)

    def handle_endtag(self, tag):
        start = self.source_offset()
        for k in range(len(self.stack) - 1, -1, -1):
            if self.stack[k].tag == tag:
                while len(self.stack) > k + 1:
                    self.pop(None)
                self.pop(start)
                return

    def handle_data(self, data):
        if not self.skip:
            self.tokens.extend(extraction_f1.tokens(data))


def article_box(tree, reference):
    """(box, paragraph parent): the element that holds the reference best,
    with an explicit end tag, and the element inside it with the most
    <p> children holding the reference (or None); (None, None) when no
    element holds most of it."""
    want = set(extraction_f1.shingles(reference))
    ts = tree.tokens
    matched = [0] * (len(ts) + 1)
    for i in range(len(ts) - 3):
        if tuple(ts[i:i + 4]) in want:
            for j in range(i, i + 4):
                matched[j + 1] = 1
    for i in range(len(ts)):
        matched[i + 1] += matched[i]
    total = matched[len(ts)]
    if total < 40:
        return None, None

    def hits(node):
        return matched[node.tok_to] - matched[node.tok_from]

    best, best_f = None, 0.0
    for node in tree.nodes:
        if node.end is None or node.tag not in CONTAINERS:
            continue
        m = hits(node)
        size = node.tok_to - node.tok_from
        if m == 0:
            continue
        p, r = m / size, m / total
        f = 2 * p * r / (p + r)
        if f >= best_f:
            best, best_f = node, f
    if best is None or best_f < 0.6 or hits(best) < 0.6 * total:
        return None, None
    para, para_hits = None, 0
    for node in tree.nodes:
        if node.end is None or node.start < best.start or node.end > best.end:
            continue
        ps = [c for c in node.children if c.tag == "p" and hits(c) > 0]
        if len(ps) >= 3 and sum(hits(c) for c in ps) > para_hits:
            para, para_hits = node, sum(hits(c) for c in ps)
    return best, para


# --------------------------------------------------------------------------
# What is added.

def esc(s):
    return html.escape(s, quote=False)


def prose(r, sentences, low, high):
    return " ".join(r.sample(sentences, min(len(sentences), r.randint(low, high))))


def comments(r, lang, named, article_weight):
    w = WORDS[lang]
    n = max(10, min(30, article_weight // 350))
    items = []
    for k in range(n):
        name = r.choice(NAMES[lang])
        text = prose(r, COMMENT_SENTENCES[lang], 2, 5)
        stamp = STAMPS[lang](r)
        if named:
            items.append(
                f'<li id="comment-{k + 1}" class="comment even thread-even depth-1">'
                f'<article class="comment-body"><footer class="comment-meta">'
                f'<div class="comment-author vcard"><b class="fn">{esc(name)}</b> '
                f'<span class="says">{w["says"]}</span></div><div class="comment-metadata">'
                f'<a href="#comment-{k + 1}"><time datetime="2024-03-03T16:12:00">{stamp}</time></a>'
                f'</div></footer><div class="comment-content"><p>{esc(text)}</p></div>'
                f'<div class="reply"><a class="comment-reply-link" href="?replytocom={k + 1}">'
                f'{w["reply"]}</a></div></article></li>')
        else:
            paragraphs = text if r.random() < 0.5 else text.replace(". ", ".</p><p>", 1)
            items.append(
                f'<div class="c-item"><div class="c-head"><span class="c-user">{esc(name)}</span> '
                f'<span class="c-time">{stamp}</span></div><div class="c-body"><p>{paragraphs}</p>'
                f'</div><div class="c-foot"><a href="#r{k}">{w["reply"]}</a> '
                f'<a href="#l{k}">{w["like"]}</a> ({r.randint(0, 40)})</div></div>')
    if named:
        return (f'<div id="comments" class="comments-area"><h2 class="comments-title">'
                f'{w["comments"].format(n=n)}</h2><ol class="comment-list">{"".join(items)}</ol>'
                f'<div id="respond"><h3>{w["reply"]}</h3><form><textarea></textarea>'
                f'<input type="submit"></form></div></div>')
    label = f'<h3>{w["neutral_label"]}</h3>' if r.random() < 0.5 else ""
    return f'<section class="c-wrap">{label}<div class="c-list">{"".join(items)}</div></section>'


def teasers(r, lang, named):
    heads = r.sample(HEADLINES[lang], 10)
    items = []
    for k, head in enumerate(heads):
        summary = prose(r, SUMMARIES[lang], 1, 2)
        href = f"/2024/0{r.randint(1, 9)}/{k}-{zlib.crc32(head.encode()) % 99999}.html"
        if named:
            items.append(f'<li class="most-read__item"><a href="{href}"><h3>{esc(head)}</h3></a>'
                         f'<p>{esc(summary)}</p></li>')
        else:
            style = r.randrange(3)
            if style == 0:
                items.append(f'<div class="tile"><a class="t-link" href="{href}">{esc(head)}</a>'
                             f'<p class="t-text">{esc(summary)}</p></div>')
            elif style == 1:
                items.append(f'<div class="tile"><a href="{href}"><img src="/i/{k}.jpg" alt="">'
                             f'<span>{esc(head)}</span></a><div>{esc(summary)}</div></div>')
            else:
                items.append(f'<div class="tile"><h4><a href="{href}">{esc(head)}</a></h4>'
                             f'<div class="t-text">{esc(summary)}</div></div>')
    if named:
        return (f'<div class="most-read"><h2>{WORDS[lang]["most_read"]}</h2><ol>{"".join(items)}'
                f'</ol></div>')
    return f'<div class="grid-row">{"".join(items)}</div>'


def legal(r, lang, tag, cls):
    paragraphs = LEGAL[lang][:-1]
    chosen = r.sample(paragraphs, 6) + [LEGAL[lang][-1]]
    body = "".join(f"<p>{esc(p)}</p>" for p in chosen)
    return f'<{tag} class="{cls}">{body}</{tag}>'


def bios(r, lang, count):
    boxes = []
    for k, name in enumerate(r.sample(NAMES[lang][:4] + ["Anna Berg", "Helen Ward"], count)):
        text = " ".join(s.format(name=name) for s in BIO[lang])
        boxes.append(f'<div class="profile-card"><img src="/a/{k}.jpg" alt="">'
                     f'<h4>{esc(name)}</h4><p>{esc(text)}</p><a href="/people/{k}">'
                     f'{esc(name)}</a></div>')
    return "".join(boxes)


def split_inserts(r, lang, reference_lines):
    """Boxes that split an article: an advertisement, a newsletter form, a
    pull quote, a figure."""
    i = INSERTS[lang]
    quote = r.choice([l for l in reference_lines if len(l) > 40] or reference_lines)[:160]
    head, text = i["newsletter"]
    return [
        f'<div class="ad-slot"><span class="ad-label">{WORDS[lang]["ad"]}</span>'
        f'<div id="gpt-ad-{r.randint(1, 999)}"></div></div>',
        f'<div class="inline-signup"><h4>{esc(head)}</h4><p>{esc(text)}</p><form>'
        f'<input type="email" placeholder="{WORDS[lang]["email"]}"><button>{WORDS[lang]["signup"]}'
        f'</button></form></div>',
        f'<blockquote class="pull-quote"><p>{esc(quote)}</p></blockquote>',
        f'<figure class="wp-block-image"><img src="/img/{r.randint(1, 999)}.jpg" alt="">'
        f'<figcaption>{esc(i["caption"])}</figcaption></figure>',
    ]


def notice_box(lang):
    return (f'<table class="box-warning plainlinks"><tbody><tr><td class="mbox-image"><img src="/w.png" alt="">'
            f'</td><td class="mbox-text">{esc(INSERTS[lang]["notice"])}</td></tr></tbody></table>')


def toc(lang):
    items = "".join(f'<li><a href="#s{k}"><span class="n">{k + 1}</span> {esc(s)}</a></li>'
                    for k, s in enumerate(INSERTS[lang]["sections"]))
    return f'<div id="toc" class="toc"><h2>{WORDS[lang]["contents"]}</h2><ul>{items}</ul></div>'


def infobox(lang):
    rows = "".join(f"<tr><th>{esc(k)}</th><td>{esc(v)}</td></tr>" for k, v in INSERTS[lang]["infobox"])
    return f'<table class="infobox vcard"><tbody>{rows}</tbody></table>'


def menu(lang):
    return "".join(f'<a href="/{k}">{esc(m)}</a><br>' for k, m in enumerate(MENU[lang]))


# --------------------------------------------------------------------------
# Variants.

KINDS = {
    "a": "comments after the article", "b": "teaser list with summaries",
    "c": "legal, privacy and cookie text", "d": "article split by inserts",
    "e": "article without <p>", "f": "notice box or contents at the start",
    "g": "sidebars of author biographies",
}
VARIANTS = ["a1", "a2", "b1", "b2", "c1", "c2", "c3", "d1", "e1", "e2", "e3", "f1", "f2", "g1", "g2"]


def splice(text, edits):
    """text with each (offset, remove_to, insert) applied, none overlapping."""
    out, at = [], 0
    for offset, remove_to, insert in sorted(edits, key=lambda e: e[0]):
        out.append(text[at:offset])
        out.append(insert)
        at = remove_to
    out.append(text[at:])
    return "".join(out)


def open_tag(node):
    attrs = "".join(f' {k}="{html.escape(v or "", quote=True)}"' for k, v in node.attrs.items())
    return f"<{node.tag}{attrs}>"


def body_offsets(tree):
    body = next((n for n in tree.nodes if n.tag == "body"), None)
    text = tree.text
    if body is not None:
        start = body.start_end
        end = body.end_start if body.end_start is not None else len(text)
    else:
        start, end = 0, len(text)
    return start, end


def rebuilt(r, lines, style, lang):
    """The article's lines as a site without <p> would write them."""
    if style == "br":
        return "<br><br>\n".join(esc(l) for l in lines)
    if style == "div":
        return "".join(f"<div>{esc(l)}</div>\n" for l in lines)
    body = "<br><br>\n".join(esc(l) for l in lines)
    return (f'<table width="100%" border="0"><tr><td width="160" valign="top" class="lnav">{menu(lang)}'
            f'</td><td valign="top"><font face="Verdana" size="2">{body}</font></td>'
            f'<td width="200" valign="top">{menu(lang)}</td></tr></table>')


def make_variant(variant, page, tree, box, para):
    """The page's text with the variant applied, or None when the page
    offers no place for it."""
    r = random.Random(f"{page['seed']}:{page['name']}:{variant}")
    lang = page["lang"]
    text = tree.text
    lines = [l for l in page["reference"].split("\n") if l.strip()]
    weight = len(page["reference"])
    after = box.end
    ps = [c for c in para.children if c.tag == "p"] if para is not None else []
    body_start, body_end = body_offsets(tree)
    inner = (box.start_end, box.end_start)
    if variant == "a1":
        return splice(text, [(after, after, comments(r, lang, True, weight))])
    if variant == "a2":
        return splice(text, [(after, after, comments(r, lang, False, weight))])
    if variant == "b1":
        return splice(text, [(after, after, teasers(r, lang, True))])
    if variant == "b2":
        return splice(text, [(after, after, teasers(r, lang, False))])
    if variant == "c1":
        return splice(text, [(body_end, body_end, legal(r, lang, "footer", "site-footer"))])
    if variant == "c2":
        return splice(text, [(after, after, legal(r, lang, "div", "box"))])
    if variant == "c3":
        return splice(text, [(body_start, body_start, legal(r, lang, "div", "cc-window cc-banner"))])
    if variant == "d1":
        inserts = split_inserts(r, lang, lines)
        if len(ps) >= 4:
            points = r.sample(ps[1:], min(len(inserts), len(ps) - 1))
            close, reopen = f"</{para.tag}>", open_tag(para)
            return splice(text, [(p.start, p.start, close + ins + reopen)
                                 for p, ins in zip(sorted(points, key=lambda p: p.start), inserts)])
        step = max(1, len(lines) // (len(inserts) + 1))
        parts = []
        for k in range(0, len(lines), step):
            parts.append('<div class="body-part">' +
                         "".join(f"<p>{esc(l)}</p>" for l in lines[k:k + step]) + "</div>")
            if k // step < len(inserts):
                parts.append(inserts[k // step])
        return splice(text, [(inner[0], inner[1], "".join(parts))])
    if variant in ("e1", "e2", "e3"):
        style = {"e1": "br", "e2": "table", "e3": "div"}[variant]
        return splice(text, [(inner[0], inner[1], rebuilt(r, lines, style, lang))])
    if variant == "f1":
        at = ps[0].start if ps else inner[0]
        return splice(text, [(at, at, notice_box(lang))])
    if variant == "f2":
        first = ps[0].start if ps else inner[0]
        second = ps[1].start if len(ps) > 1 else inner[0]
        if second == first:
            return splice(text, [(first, first, infobox(lang) + toc(lang))])
        return splice(text, [(first, first, infobox(lang)), (second, second, toc(lang))])
    if variant == "g1":
        return splice(text, [(after, after, f'<div class="col-side">{bios(r, lang, 3)}</div>')])
    if variant == "g2":
        return splice(text, [(box.start, box.start, f'<div class="col-left">{bios(r, lang, 3)}</div>')])
    raise ValueError(variant)


def as_utf8(text):
    return CHARSET_TEXT.sub(lambda m: m.group(1) + "utf-8", text, count=2).encode("utf-8")


# --------------------------------------------------------------------------
# Reading and scoring.

def read_texts(reader, paths):
    out, _ = extraction_snippets.read_all(reader, paths)
    return {path: text for path, (title, text, error) in out.items()}


def f1(p, r):
    return 2 * p * r / (p + r) if p + r else 0.0


def load_pages(args, tmp):
    """Pages whose article is known: name, set, path, expected text."""
    pages = []
    if os.path.exists(args.dev):
        with tarfile.open(args.dev) as tar:
            tar.extractall(tmp)
        for name, path, expected in extraction_f1.load_set(os.path.join(tmp, "pages")):
            if not extraction_f1.held_out(name):
                pages.append({"name": name, "set": "dev", "path": path, "reference": expected})
    for name, path, expected in extraction_f1.load_set(args.zh):
        pages.append({"name": name, "set": "zh", "path": path, "reference": expected})
    if args.snippets and (args.unpacked or os.path.exists(args.snippet_set)):
        folder = args.unpacked
        if folder is None:
            folder = os.path.join(tmp, "snip")
            with tarfile.open(args.snippet_set) as tar:
                tar.extractall(folder)
        with open(os.path.join(folder, "tests", "evaldata.json"), encoding="utf-8") as f:
            data = json.load(f)
        candidates = []
        for address, item in sorted(data.items()):
            if extraction_snippets.held_out(address):
                continue
            for sub in ("eval", "cache"):
                path = os.path.join(folder, "tests", sub, item["file"])
                if os.path.exists(path):
                    candidates.append((item["file"], path, item))
                    break
        texts = read_texts(args.reader, [c[1] for c in candidates])
        clean = []
        for name, path, item in candidates:
            text = texts.get(path, "")
            tp, fn, fp, tn, _, _ = extraction_snippets.score_page(text, item)
            if fn == 0 and fp == 0 and tp >= 2 and len(text) >= 400:
                clean.append({"name": name, "set": "snip", "path": path, "reference": text})
        random.Random(args.seed).shuffle(clean)
        pages.extend(sorted(clean[:args.snippets], key=lambda p: p["name"]))
    return pages


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--reader", default=os.path.join(ROOT, "build", "bin", "quillet_read_documents"))
    parser.add_argument("--dev", default=os.path.join(ROOT, "..", "shared", "extraction-dev", "pages.tar.xz"))
    parser.add_argument("--zh", default=os.path.join(HERE, "extraction-zh"))
    parser.add_argument("--snippet-set", default=os.path.join(ROOT, "..", "shared", "extraction-dev",
                                                              "snippets.tar.xz"))
    parser.add_argument("--unpacked", help="a folder the snippet set is already unpacked in")
    parser.add_argument("--snippets", type=int, default=200,
                        help="snippet pages to vary, a fixed sample of those read right (0: none)")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--only", default="", help="variants or kinds to make, e.g. a,d1")
    parser.add_argument("--worst", type=int, default=0, help="list the N worst variants")
    parser.add_argument("--keep", help="write each variant's page into this folder")
    args = parser.parse_args()
    args.reader = os.path.abspath(args.reader)
    only = [o for o in args.only.split(",") if o]
    variants = [v for v in VARIANTS if not only or v in only or v[0] in only]
    with tempfile.TemporaryDirectory() as tmp:
        pages = load_pages(args, tmp)
        out_dir = args.keep or os.path.join(tmp, "variants")
        os.makedirs(out_dir, exist_ok=True)
        jobs = []  # (page, variant or "", path)
        skipped = 0
        for page in pages:
            page["seed"] = args.seed
            with open(page["path"], "rb") as f:
                text = decode(f.read())
            page["lang"] = language(page["reference"])
            tree = Tree(text)
            box, para = article_box(tree, page["reference"])
            if box is None:
                skipped += 1
                continue
            jobs.append((page, "", page["path"]))
            for variant in variants:
                made = make_variant(variant, page, tree, box, para)
                path = os.path.join(out_dir, f"{page['set']}-{page['name']}-{variant}.html")
                with open(path, "wb") as f:
                    f.write(as_utf8(made))
                jobs.append((page, variant, path))
        texts = read_texts(args.reader, [j[2] for j in jobs])
    base = {}
    rows = []  # (variant, page, p, r, f, lost, drop)
    for page, variant, path in jobs:
        p, r = extraction_f1.score(texts.get(path, ""), page["reference"])
        if not variant:
            base[id(page)] = (p, r, f1(p, r))
            continue
        bp, br, bf = base[id(page)]
        lost = br >= 0.5 and r < 0.5
        rows.append((variant, page, p, r, f1(p, r), lost, bf - f1(p, r), bp - p, br - r))
    used = len(base)
    by_set = {}
    for page, variant, path in jobs:
        if not variant:
            by_set[page["set"]] = by_set.get(page["set"], 0) + 1
    print(f"pages varied: {used} ({', '.join(f'{k} {v}' for k, v in sorted(by_set.items()))}); "
          f"{skipped} without a box that holds the article; seed {args.seed}")
    if base:
        mp = sum(b[0] for b in base.values()) / used
        mr = sum(b[1] for b in base.values()) / used
        print(f"the pages as they are: P {mp:.3f} R {mr:.3f} F1 {f1(mp, mr):.3f}")
    print(f"{'variant':8s} {'what':40s} {'pages':>5s} {'lost':>5s} {'lost %':>7s} "
          f"{'F1 drop':>8s} {'P drop':>7s} {'R drop':>7s}")

    def line(key, label, selected):
        if not selected:
            return
        n = len(selected)
        lost = sum(1 for s in selected if s[5])
        print(f"{key:8s} {label:40s} {n:5d} {lost:5d} {100 * lost / n:6.1f}% "
              f"{sum(s[6] for s in selected) / n:8.3f} {sum(s[7] for s in selected) / n:7.3f} "
              f"{sum(s[8] for s in selected) / n:7.3f}")

    for kind, label in KINDS.items():
        line(kind, label, [s for s in rows if s[0][0] == kind])
    line("all", "every variant", rows)
    print()
    for variant in variants:
        selected = [s for s in rows if s[0] == variant]
        for part in ("dev", "zh", "snip"):
            line(variant, part, [s for s in selected if s[1]["set"] == part])
    if args.worst:
        print()
        for v, page, p, r, f, lost, drop, pd, rd in sorted(rows, key=lambda s: -s[6])[:args.worst]:
            print(f"  {v:3s} {page['set']:4s} {page['name'][:48]:48s} P {p:.3f} R {r:.3f} "
                  f"drop {drop:.3f}{'  LOST' if lost else ''}")


if __name__ == "__main__":
    main()
