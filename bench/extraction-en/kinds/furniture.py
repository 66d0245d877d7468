"""Page furniture shared by the pages of make_pages.py: the boxes and
footers real news templates put around an article (cookie and legal
notices, customer-service boxes, comment threads, "most read" lists,
share bars, newsletter prompts), in a few markup styles."""

import html

NAV = ["Home", "News", "World", "Business", "Sport", "Culture", "Opinion", "Video", "Podcasts"]


def esc(text):
    return html.escape(text, quote=False)


def ps(paragraphs, cls=""):
    attr = f' class="{cls}"' if cls else ""
    return "\n".join(f"<p{attr}>{esc(p)}</p>" for p in paragraphs)


def links(items, prefix="/news/", tag="li"):
    return "".join(f'<{tag}><a href="{prefix}{i}-story">{esc(t)}</a></{tag}>'
                   for i, t in enumerate(items))


def nav(items=NAV, cls="main-nav"):
    return f'<nav class="{cls}"><ul>' + links(items, "/section/") + "</ul></nav>"


def cookie_banner(site):
    return f"""<div id="cookie-consent" class="consent-banner" role="dialog">
<p>We and our partners use cookies and similar technologies to store and access information on your
device, to personalise content and ads, to provide social media features and to analyse our traffic.
You can accept all cookies, reject those that are not strictly necessary, or manage your preferences at
any time by clicking "Privacy settings" at the bottom of each page. For more information, please read
the {esc(site)} Cookie Policy and Privacy Notice.</p>
<a href="/cookies">Manage preferences</a> <a href="#" class="accept">Accept all</a> <a href="#">Reject all</a></div>"""


def legal_footer(site, company):
    return f"""<footer class="site-footer"><div class="footer-links"><ul>
<li><a href="/about">About us</a></li><li><a href="/contact">Contact us</a></li><li><a href="/careers">Careers</a></li>
<li><a href="/advertise">Advertise with us</a></li><li><a href="/terms">Terms and conditions</a></li>
<li><a href="/privacy">Privacy notice</a></li><li><a href="/cookies">Cookie policy</a></li><li><a href="/accessibility">Accessibility</a></li></ul></div>
<div class="legal">
<p>{esc(site)} is a trading name of {esc(company)}, registered in England and Wales with company number 04291837.
Registered office: 12 Wharf Road, London N1 7GR. {esc(company)} is regulated by the Independent Press Standards
Organisation and abides by the Editors' Code of Practice. If you have a complaint about editorial content which
relates to inaccuracy or intrusion, please contact the editor by email. If you are not satisfied with the response
provided you can contact the regulator.</p>
<p>By using this website you agree to our terms and conditions and our privacy notice. We use cookies to give you
the best online experience and to show you advertising that is relevant to you. Your personal data will be
processed in accordance with applicable data protection law. You may withdraw your consent at any time.</p>
<p>Copyright &copy; 2026 {esc(company)}. All rights reserved. No part of this site may be reproduced without our
written permission. Material from this site may not be published, broadcast, rewritten or redistributed.</p>
</div></footer>"""


def service_box(site):
    return f"""<div class="customer-service">
<h3>Customer service</h3>
<p>Questions about your subscription, delivery or billing? Our customer service team is available Monday to
Friday from 8 a.m. to 6 p.m. and on Saturdays from 9 a.m. to 1 p.m. Call us on 0800 123 4567 (free from
landlines and mobiles) or write to help@example.com. Subscribers can also manage their account online,
pause their delivery while they are on holiday and update their payment details at any time.</p>
<p>To report a missing paper, please call before 11 a.m. and we will arrange a redelivery where possible.
Letters to the editor: letters@example.com. Newsroom tips: news@example.com.</p>
<ul><li><a href="/help">Help centre</a></li><li><a href="/faq">FAQ</a></li><li><a href="/epaper">Read the e-paper</a></li></ul>
</div>"""


COMMENTS = [
    ("Grumpy_Dave", "This is exactly what happens when nobody plans ahead. The same thing happened in 2019 and "
     "nobody learnt anything from it, and now we are all paying for it again, as usual."),
    ("marina_k", "I live two streets away and honestly the noise has been awful for months, so if this finally "
     "gets sorted I will be very happy. Not holding my breath though."),
    ("PeterW", "Does anyone know whether the same rules apply to the smaller roads near the station? The article "
     "does not say and the council website is useless, as always."),
    ("localmum3", "Thank you for reporting this, it is the first time I have seen a clear explanation of what "
     "is going on. Shared it with our residents group."),
    ("TheRealTruth", "Typical. They will spend the money on consultants and nothing will change. Mark my words, "
     "we will be reading the same story next year."),
    ("j.fenton", "To answer PeterW, yes, the rules cover every road inside the ring, according to the letter we "
     "got through the door last week."),
]


def comment_thread(n=6, markup="ol"):
    items = []
    for k, (who, said) in enumerate(COMMENTS[:n]):
        items.append(f"""<li class="comment" id="comment-{k}"><div class="comment-author"><b>{esc(who)}</b>
<span class="comment-date">{k + 2} hours ago</span></div><div class="comment-body"><p>{esc(said)}</p></div>
<div class="comment-actions"><a href="#">Reply</a> <a href="#">Report</a> <span>{10 - k} likes</span></div></li>""")
    return f"""<section id="comments" class="comments"><h2>{n * 7} comments</h2>
<p class="comment-policy">Comments are moderated. Please keep the conversation civil.</p>
<{markup} class="comment-list">{"".join(items)}</{markup}>
<a class="more-comments" href="#">Load more comments</a></section>"""


MOST_READ = [
    "Man who won lottery twice says he will keep his job at the bakery",
    "Five things we learned from the weekend's matches",
    "House prices in the region fall for the first time in ten years",
    "Police appeal for witnesses after crash on the ring road",
    "The best places to walk your dog this winter, according to readers",
    "Council tax to rise by almost five percent from April",
    "Celebrity chef opens restaurant in former railway station",
    "Weather warning: snow and ice expected across the north tonight",
    "Twenty years on, the village still remembers the great flood",
    "School heads warn of teacher shortage as applications fall",
]


def most_read(n=10, title="Most read"):
    return f"""<div class="most-read"><h3>{esc(title)}</h3><ol>{links(MOST_READ[:n], "/news/")}</ol></div>"""


def share_bar():
    return """<div class="share-tools"><span>Share this article</span>
<a href="#" class="share-facebook">Facebook</a> <a href="#" class="share-x">X</a>
<a href="#" class="share-whatsapp">WhatsApp</a> <a href="#" class="share-email">Email</a>
<a href="#" class="copy-link">Copy link</a></div>"""


def newsletter(site):
    return f"""<div class="newsletter-promo"><h4>Get our morning briefing</h4>
<p>Sign up for the {esc(site)} newsletter and get the day's top stories in your inbox.</p>
<form><input type="email" placeholder="Your email"><button>Sign up</button></form>
<p class="small">By signing up you agree to our privacy notice. You can unsubscribe at any time.</p></div>"""


def tags(words):
    return '<div class="tags"><span>Topics:</span> ' + " ".join(
        f'<a href="/topic/{w.lower().replace(" ", "-")}" rel="tag">{esc(w)}</a>' for w in words) + "</div>"


def related(items, title="Related stories"):
    return f"""<section class="related"><h3>{esc(title)}</h3><ul>{links(items, "/story/")}</ul></section>"""


def html5_page(title, site, body, head_extra=""):
    return f"""<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">
<title>{esc(title)} | {esc(site)}</title>
<meta property="og:title" content="{html.escape(title)}">
<meta property="og:site_name" content="{html.escape(site)}">{head_extra}
<script>window.__ads = {{slots: ["top", "mpu", "bottom"]}};</script>
<link rel="stylesheet" href="/static/site.css">
</head><body>
<a class="skip-link" href="#main">Skip to main content</a>
<header class="masthead"><a class="logo" href="/">{esc(site)}</a>{nav()}
<a href="/subscribe" class="btn-subscribe">Subscribe</a> <a href="/login">Log in</a></header>
{body}
</body></html>
"""


def old_page(title, site, body, charset="utf-8"):
    """An old CMS's page: no HTML5 elements, layout by tables or divs."""
    return f"""<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN">
<html><head><meta http-equiv="Content-Type" content="text/html; charset={charset}">
<title>{esc(site)} - {esc(title)}</title>
<script type="text/javascript">var gaq = gaq || []; gaq.push(['_trackPageview']);</script>
</head><body bgcolor="#ffffff">
{body}
</body></html>
"""
