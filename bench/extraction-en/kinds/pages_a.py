"""Short briefs among heavy furniture, and the news kinds of page: live
blogs, interviews, listicles, recipes, reviews, press releases."""

from furniture import (esc, ps, links, nav, cookie_banner, legal_footer, service_box,
                       comment_thread, most_read, share_bar, newsletter, tags, related,
                       html5_page, old_page, MOST_READ)


def brief_legal():
    title = "Library to open on Sundays from January"
    site = "Westbury Echo"
    text = [
        "The central library will open on Sunday afternoons from January 10, the county council said on Monday, "
        "after a trial last summer drew more than 400 visitors a week.",
        "The library will open from noon to 4 p.m., staffed by two librarians and a team of volunteers. "
        "The council said the cost, about 38,000 pounds a year, would come from its culture budget.",
        "Councillor Amrita Shah said families had asked for weekend hours for years. \"Saturday is sports day "
        "for most children here. Sunday is when parents have time,\" she said.",
    ]
    body = f"""{cookie_banner(site)}
<main id="main"><article class="article">
<header><p class="kicker"><a href="/news/local">Local news</a></p><h1>{esc(title)}</h1>
<p class="byline">By <a href="/author/jo-price">Jo Price</a>, Local Democracy Reporter</p>
<time datetime="2026-12-07">Monday 7 December 2026, 4:12 pm</time></header>
{share_bar()}
<div class="article-body">{ps(text)}</div>
{tags(["Libraries", "Westbury", "Council"])}
</article></main>
<aside class="sidebar">{most_read(10)}</aside>
{legal_footer(site, "Echo Media Group Limited")}"""
    return "brief-legal", html5_page(title, site, body), text


def brief_service():
    title = "Water supply restored after main burst in Eastfield"
    site = "The Eastfield Gazette"
    text = [
        "Water supplies have been restored to about 2,000 homes in Eastfield after a main burst under Mill Lane "
        "early on Wednesday, the water company said.",
        "Engineers worked through the morning to repair the 30-inch pipe. Bottled water was handed out at the "
        "leisure centre car park until supplies returned shortly after 3 p.m.",
        "Some customers may notice discoloured water for a few hours. The company advised running the cold tap "
        "until it runs clear and said customers without supply for more than twelve hours may claim compensation.",
    ]
    body = f"""<div id="wrapper"><div id="header"><div class="logo"><a href="/">{esc(site)}</a></div>{nav()}</div>
<div id="content"><div class="col-left">
<div class="breadcrumbs"><a href="/">Home</a> &gt; <a href="/news">News</a> &gt; Eastfield</div>
<div class="story-head"><h1>{esc(title)}</h1><div class="author">Staff Reporter</div><div class="date">Wednesday, December 9, 2026</div></div>
<div class="story-text">{"".join(f"<div class='para'>{esc(p)}</div>" for p in text)}</div>
{service_box(site)}
<div class="subscribe-box"><h3>Subscribe to the Gazette</h3><p>Get unlimited access to local news, the e-paper and our archive from
just 1 pound a week. Cancel anytime. Already a subscriber? Log in to your account to manage your delivery.</p></div>
</div>
<div class="col-right">{most_read(8, "Most popular")}<div class="weather"><h4>Weather</h4><p>Eastfield: 6 degrees, cloudy</p></div></div>
</div>
<div id="footer"><p>Contact us | Advertise | Terms | Privacy</p><p>&copy; 2026 Gazette Newspapers Ltd. All rights reserved.</p></div></div>"""
    return "brief-service", old_page(title, site, body), text


def brief_comments():
    title = "Speed limit on Harbour Road to drop to 20 mph"
    site = "Bayside Post"
    text = [
        "The speed limit on Harbour Road will drop from 30 mph to 20 mph in February, the council confirmed "
        "on Friday, after a consultation in which two thirds of residents backed the change.",
        "The new limit will cover the stretch between the marina and the primary school, where three children "
        "have been hurt in collisions since 2023.",
        "New signs will go up in January, and the police said officers would enforce the limit from the first day.",
        "Drivers' groups had argued that the road was too wide for a 20 mph limit to be respected without "
        "speed bumps, which the council has ruled out for now.",
    ]
    body = f"""<div class="page"><main><article>
<h1 class="headline">{esc(title)}</h1>
<div class="meta"><span class="author">By Tom Haddad</span> <span class="role">Transport Correspondent</span>
<span class="date">11 December 2026</span> <a href="#comments" class="comment-count">42 comments</a></div>
<div class="content">{ps(text)}</div>
<p class="more"><b>Read more:</b> <a href="/news/parking">Parking charges to rise at the seafront</a></p>
{share_bar()}
</article>
{comment_thread(6)}
</main><aside>{most_read(5)}</aside></div>
<footer><p>&copy; 2026 Bayside Post. All rights reserved.</p></footer>"""
    return "brief-comments", html5_page(title, site, body), text


def brief_table():
    title = "Fire crews tackle blaze at disused warehouse"
    site = "Northern Times"
    text = [
        "Six fire engines were called to a disused warehouse on Canal Street on Tuesday night after flames were "
        "seen coming from the roof.",
        "Nobody was hurt. Crews brought the fire under control within two hours, and nearby roads were closed "
        "overnight while the building was made safe.",
        "The fire service said the cause was being investigated and asked anyone who saw people near the site "
        "earlier in the evening to come forward.",
    ]
    rows = "".join(f'<tr><td class="num">{i + 1}</td><td><a href="/n/{i}">{esc(t)}</a></td></tr>'
                   for i, t in enumerate(MOST_READ))
    body = f"""<table width="100%" cellpadding="0" cellspacing="0"><tr><td colspan="2" class="top">
<a href="/"><img src="/img/logo.gif" alt="Northern Times"></a> | <a href="/news">News</a> | <a href="/sport">Sport</a> | <a href="/whatson">What's on</a></td></tr>
<tr><td valign="top" width="640">
<span class="headline"><h2>{esc(title)}</h2></span>
<span class="byline">Published: 15:22 Wednesday 09 December 2026</span><br><br>
{"<br><br>".join(esc(p) for p in text)}
<br><br><a href="/print">Print this story</a> | <a href="/email">Email to a friend</a>
</td><td valign="top" width="300">
<table class="mostread"><tr><th colspan="2">MOST READ</th></tr>{rows}</table>
<table class="mostread"><tr><th colspan="2">MOST COMMENTED</th></tr>{rows}</table>
</td></tr>
<tr><td colspan="2" class="footer">Northern Times is part of Regional Press Holdings. Registered in Scotland No. SC123456.
Registered office: 1 High Street, Perth. &copy; 2026 Regional Press Holdings. All rights reserved.
Terms and conditions | Privacy and cookies | Contact us</td></tr></table>"""
    return "brief-table", old_page(title, site, body), text


def liveblog():
    title = "Election night: results as they happen"
    site = "The Daily Ledger"
    entries = [
        ("02:15", "Turnout tops 70 percent", [
            "Officials in the capital say turnout has passed 70 percent for the first time since 1992, with "
            "queues still outside several polling stations when they closed."]),
        ("01:48", "First seat declared", [
            "The first seat of the night has been declared in Riverside North, where the governing party held on "
            "with a majority cut from 9,000 to just over 2,000.",
            "The result points to a swing of about seven points to the opposition, in line with the exit poll."]),
        ("01:10", "", [
            "Counting is under way in all 120 districts. Our reporters are at twelve of the counts and will bring "
            "you the results as they come in."]),
        ("22:00", "Exit poll: opposition ahead", [
            "The exit poll suggests the opposition will win 64 seats, three short of a majority, with the "
            "governing party on 48.",
            "Exit polls have been within five seats of the final result at each of the past four elections."]),
    ]
    text, posts = [], []
    for time, head, paras in entries:
        if head:
            text.append(head)
        text.extend(paras)
        posts.append(f"""<div class="live-post" data-time="{time}"><div class="live-post__time"><time>{time}</time></div>
{f"<h3 class='live-post__title'>{esc(head)}</h3>" if head else ""}
<div class="live-post__body">{ps(paras)}</div>
<div class="live-post__share"><a href="#">Share</a> <a href="#">Copy link</a></div></div>""")
    body = f"""<main><div class="live-header"><span class="live-badge">LIVE</span><h1>{esc(title)}</h1>
<p class="updated">Updated 2 minutes ago</p><p class="live-authors">Edited by Sara Novak and Ben Achebe</p></div>
<div class="key-events"><h2>Key events</h2><ul><li><a href="#p1">Turnout tops 70 percent</a></li><li><a href="#p2">First seat declared</a></li><li><a href="#p3">Exit poll: opposition ahead</a></li></ul></div>
<div class="live-feed">{"".join(posts)}</div>
<button class="load-more">Show older updates</button>
</main><aside>{most_read(6)}</aside>
<footer><p>&copy; 2026 The Daily Ledger</p></footer>"""
    return "liveblog", html5_page(title, site, body), text


def interview():
    title = "\"Nobody told us the river would move\": a hydrologist on the new floods"
    site = "Science Weekly"
    intro = [
        "Dr Lena Okafor has studied river floods for twenty years. We asked her why this autumn's floods "
        "reached streets that had never been wet before."]
    qa = [
        ("Why did the water reach places it had never reached?",
         "Because the river is not where it was. Sediment has raised the bed by almost a metre in places, "
         "so the same rain now puts the water higher."),
        ("Could that have been foreseen?",
         "Yes, and it was. The surveys from 2018 show the bed rising. What was missing was anyone whose job it "
         "was to act on them."),
        ("What should towns do now?",
         "Survey the rivers every two years, not every ten, and give the people who read the surveys a budget. "
         "Walls help, but only if they are built for the river we have now."),
    ]
    outro = ["This interview has been edited for length and clarity."]
    text = intro[:]
    qa_html = []
    for q, a in qa:
        text += [q, a]
        qa_html.append(f"<p><strong>{esc(q)}</strong></p>\n<p>{esc(a)}</p>")
    text += outro
    body = f"""<main id="main"><article class="post">
<header><h1 class="post-title">{esc(title)}</h1><p class="dek">The scientist says the maps are out of date</p>
<div class="post-meta">Interview by <a href="/people/kim">Rob Kim</a>, Environment Editor &middot; 8 December 2026 &middot; 6 min read</div></header>
<figure><img src="/img/okafor.jpg"><figcaption>Dr Lena Okafor at the river gauge in Melling. Photograph: Ana Ruiz</figcaption></figure>
<div class="post-content">{ps(intro)}
{"".join(qa_html)}
<p><em>{esc(outro[0])}</em></p></div>
{newsletter(site)}
</article>{related(["The towns that moved away from the water", "How flood maps are made", "Insurers pull out of flood zones"])}</main>
<footer>&copy; 2026 Science Weekly Ltd</footer>"""
    return "interview", html5_page(title, site, body), text


def listicle():
    title = "Seven winter walks within an hour of the city"
    site = "Outdoors Guide"
    items = [
        ("1. Castle Ridge", "A five-mile loop along the ridge with views across the valley. The path is rocky "
         "after the second stile, so wear boots."),
        ("2. Linden Woods", "Flat, sheltered and good for children. The café by the car park stays open until "
         "4 p.m. all winter."),
        ("3. The Old Canal", "Follow the towpath from Brook Lock to the aqueduct and take the bus back. Herons "
         "are common near the locks in the morning."),
        ("4. Hollin Moor", "A wild walk for a clear day. The moor is open and exposed, so check the forecast and "
         "take a map."),
        ("5. Mere Lake", "A three-mile path round the lake, paved for most of its length and fine for pushchairs."),
        ("6. Fenwick Hill", "Short but steep. The summit has the best view of the city on a frosty morning."),
        ("7. Abbey Fields", "End the day at the ruined abbey, lit up after dark from December to February."),
    ]
    intro = ["Cold weather is no reason to stay indoors. These walks are all within an hour of the centre by car "
             "or train, and all of them have somewhere warm at the end."]
    text = intro[:]
    parts = []
    for k, (h, p) in enumerate(items):
        text += [h, p]
        parts.append(f"<h2>{esc(h)}</h2>\n<figure><img src='/w/{k}.jpg'><figcaption>Photo: Outdoors Guide</figcaption></figure>\n<p>{esc(p)}</p>")
        if k == 3:
            parts.append('<div class="ad"><span>Advertisement</span></div>')
    body = f"""<div class="site"><div class="content-area"><article class="type-post">
<h1 class="entry-title">{esc(title)}</h1><div class="entry-meta">Posted on December 3, 2026 by <a href="/author/ella">Ella Marsh</a></div>
<div class="entry-content">{ps(intro)}{"".join(parts)}
<p class="affiliate-note"><em>We may earn a commission from links on this page.</em></p></div>
<div class="entry-footer">Filed under: <a href="/c/walks">Walks</a>, <a href="/c/winter">Winter</a></div>
</article>{comment_thread(3)}</div>
<div class="widget-area">{most_read(5, "Popular posts")}</div></div>"""
    return "listicle", html5_page(title, site, body), text


def recipe():
    title = "Roast squash soup with sage and brown butter"
    site = "Kitchen Table"
    intro = ["This soup is thick enough to eat with a fork and takes about an hour, most of it in the oven. "
             "Roasting the squash first gives it a sweetness that boiling never does."]
    ingredients = ["1 large butternut squash, peeled and cubed", "2 onions, quartered", "3 tbsp olive oil",
                   "1 litre vegetable stock", "50g butter", "12 sage leaves", "Salt and black pepper"]
    method = ["Heat the oven to 200C. Toss the squash and onions with the oil, season and roast for 40 minutes.",
              "Blend the vegetables with the stock until smooth, then warm through in a pan.",
              "Melt the butter until it foams and turns nut brown, add the sage and fry for a minute.",
              "Serve the soup with the brown butter and crisp sage spooned over the top."]
    tip = "Tip: the soup freezes well for up to three months; add the brown butter only when serving."
    text = intro + ["Ingredients"] + ingredients + ["Method"] + method + [tip]
    body = f"""<main><article class="recipe">
<h1>{esc(title)}</h1><div class="recipe-meta"><span>By Nadia Hale</span> <span>Prep 15 min</span> <span>Cook 45 min</span> <span>Serves 4</span>
<div class="rating">Rated 4.7 out of 5 (212 ratings)</div></div>
<a href="#recipe" class="jump">Jump to recipe</a> <a href="#" class="print">Print recipe</a> <a href="#" class="save">Save</a>
<div class="recipe-intro">{ps(intro)}</div>
<div class="recipe-card" id="recipe"><h2>Ingredients</h2><ul class="ingredients">{"".join(f"<li>{esc(i)}</li>" for i in ingredients)}</ul>
<h2>Method</h2><ol class="method">{"".join(f"<li>{esc(m)}</li>" for m in method)}</ol>
<p class="tip">{esc(tip)}</p>
<div class="nutrition">Nutrition per serving: 260 kcal, fat 16g, carbs 28g, protein 4g</div></div>
<div class="reviews"><h3>Reviews (212)</h3><div class="review"><b>Carol</b><p>Lovely soup, made it twice this week already!</p></div>
<div class="review"><b>Mike T</b><p>Added a chilli, great result. Will make again for the family.</p></div></div>
</article><section class="more-recipes"><h3>More soup recipes</h3><ul>{links(["Leek and potato soup", "Spiced lentil soup", "French onion soup"], "/recipes/")}</ul></section></main>
<footer>&copy; 2026 Kitchen Table Media. All rights reserved.</footer>"""
    return "recipe", html5_page(title, site, body), text


def review():
    title = "Aurel X2 review: a quiet laptop with a loud price"
    site = "Gadget Bench"
    verdict = "Verdict: the X2 is the best thin laptop we have tested this year, if you can afford it."
    intro = ["The Aurel X2 is thin, silent and fast, and at 1,799 dollars it is also one of the most expensive "
             "laptops of its size."]
    sections = [
        ("Design", ["The aluminium body weighs 1.1 kg and is 13 mm thick. There is no fan, so the X2 makes no "
                    "sound at all, even under load.", "The keyboard is shallow but firm, and the trackpad is "
                    "the best we have used on a Windows laptop."]),
        ("Battery life", ["In our video test the X2 lasted 14 hours and 20 minutes, three hours more than "
                          "last year's model."]),
    ]
    pros = ["Silent, fanless design", "Excellent battery life", "Bright 14-inch screen"]
    cons = ["Expensive", "Only two USB-C ports"]
    text = intro[:]
    sec_html = ""
    for h, paras in sections:
        text += [h] + paras
        sec_html += f"<h2>{esc(h)}</h2>" + ps(paras)
    text += ["Pros"] + pros + ["Cons"] + cons + [verdict]
    body = f"""<div id="app"><div class="review-page"><div class="review-header"><h1>{esc(title)}</h1>
<div class="reviewer">By <a href="/staff/lee">Marcus Lee</a>, Senior Reviews Editor | Dec 1, 2026</div>
<div class="disclosure">When you buy through our links, we may earn an affiliate commission.</div>
<div class="score-badge"><span class="score">9</span>/10 <span>Editor's Choice</span></div></div>
<div class="review-body">{ps(intro)}{sec_html}
<div class="pros-cons"><div class="pros"><h3>Pros</h3><ul>{"".join(f"<li>{esc(p)}</li>" for p in pros)}</ul></div>
<div class="cons"><h3>Cons</h3><ul>{"".join(f"<li>{esc(c)}</li>" for c in cons)}</ul></div></div>
<p class="verdict"><strong>{esc(verdict)}</strong></p></div>
<div class="price-widget"><h4>Best prices today</h4><ul><li>ShopMart $1,799 <a href="#">View deal</a></li><li>TechWorld $1,849 <a href="#">View deal</a></li></ul></div>
<div class="specs"><h4>Specifications</h4><table><tr><td>CPU</td><td>8-core</td></tr><tr><td>RAM</td><td>16 GB</td></tr></table></div>
</div>{related(["Best laptops of 2026", "Aurel X1 review", "How we test laptops"], "Read next")}</div>
<footer><p>Gadget Bench is part of Future Tech Media Inc. &copy; 2026 All rights reserved.</p></footer>"""
    return "review", html5_page(title, site, body), text


def press_release():
    title = "Norvale Energy to build 200 MW solar farm in Kent County"
    site = "PR Wire Service"
    text = [
        "BRIGHTON, Dec. 8, 2026 /PRNewswire/ -- Norvale Energy today announced plans to build a 200-megawatt "
        "solar farm on former farmland in Kent County, its largest project to date.",
        "The farm will supply enough power for about 45,000 homes and is expected to begin operating in 2028. "
        "Construction will create about 300 jobs.",
        "\"This project shows that clean power and farming can share the same land,\" said Claire Dunmore, "
        "chief executive of Norvale Energy. \"Sheep will graze between the panels.\"",
        "About Norvale Energy",
        "Norvale Energy develops and operates wind and solar farms in North America. Founded in 2009, it has "
        "1.4 gigawatts of capacity in operation.",
        "Media contact: Jane Ortiz, Norvale Energy, press@norvale.example, +1 555 0100",
    ]
    body = f"""<div class="container"><div class="row"><div class="col-md-8">
<div class="release-header"><h1>{esc(title)}</h1><p class="subhead">Project to power 45,000 homes from 2028</p>
<p class="meta">News provided by <a href="/news/norvale">Norvale Energy</a> | 08 Dec, 2026, 09:00 ET</p>
<div class="share">Share this article <a href="#">Facebook</a> <a href="#">LinkedIn</a></div></div>
<div class="release-body">
{ps(text[:3])}
<p><b>{esc(text[3])}</b><br>{esc(text[4])}</p>
<p>{esc(text[5])}</p>
<p>SOURCE Norvale Energy</p></div>
<div class="related-links"><h4>Related Links</h4><a href="https://norvale.example">https://norvale.example</a></div>
</div><div class="col-md-4"><h4>Also from this source</h4><ul>{links(["Norvale reports third quarter results", "Norvale names new CFO"], "/news/")}</ul>
<h4>Explore</h4><ul><li>Energy</li><li>Utilities</li><li>Environment</li></ul></div></div></div>
<footer>&copy; 2026 PR Wire Service. All Rights Reserved. A Cision company. Terms of Use | Privacy Policy | Site Map</footer>"""
    text = text[:3] + [text[3], text[4], text[5]]
    return "press-release", html5_page(title, site, body), text


def obituary():
    title = "Margaret Ellery, harbour pilot who broke a tradition, dies at 88"
    site = "The Chronicle"
    text = [
        "Margaret Ellery, who in 1964 became the first woman licensed as a harbour pilot in the port of Dunmore, "
        "died on November 28 at her home in Carrow. She was 88.",
        "Her son, Richard, said the cause was heart failure.",
        "Ms. Ellery guided more than 6,000 ships into the harbour over a 31-year career, often climbing rope "
        "ladders up the sides of tankers in winter storms.",
        "She was born Margaret Anne Dowd on March 4, 1938, in Carrow, the daughter of a fisherman and a "
        "schoolteacher. She first went to sea at 15, on her father's boat.",
        "The harbour board at first refused to examine her. She passed the examination on her third "
        "application, with the highest marks of her year.",
        "In addition to her son, she is survived by a daughter, Helen Ward; four grandchildren; and a sister, "
        "Joan Dowd. Her husband, Peter Ellery, died in 2010.",
    ]
    body = f"""<div class="wrapper"><main><article class="obituary">
<div class="section-label">Obituaries</div><h1>{esc(title)}</h1>
<p class="summary">She guided more than 6,000 ships into Dunmore over 31 years.</p>
<div class="byline">By Alan Fisk</div><div class="dateline">Dec. 5, 2026</div>
<figure><img src="/img/ellery.jpg"><figcaption>Margaret Ellery in 1966. She was at first refused an examination. Credit: Dunmore Harbour Archive</figcaption></figure>
<section class="article-body">{ps(text)}</section>
<div class="guestbook"><h3>Guest book</h3><p>Sign the guest book to share a memory or send condolences to the family.</p>
<div class="entry"><b>Jim and Sue Barr</b><p>So sorry for your loss. She was a remarkable woman and a great friend to our family.</p></div></div>
<div class="funeral-notice"><h3>Funeral notice</h3><p>Service at St Mary's Church, Carrow, Friday 11 December at 11 a.m. Donations to the RNLI.</p></div>
</article></main><aside>{most_read(6)}</aside></div>{legal_footer(site, "Chronicle Publishing plc")}"""
    return "obituary", html5_page(title, site, body), text


def opinion():
    title = "Our cities need fewer car parks, not more"
    site = "The Observer Review"
    text = [
        "Every city centre in the country has the same problem: too many empty shops and too much space given "
        "to parked cars.",
        "Car parks take up a fifth of the land in our town centres. Most of them are less than half full on a "
        "weekday, and many stand almost empty after six in the evening.",
        "Shops do not need them as much as they think. Surveys in three cities found that shopkeepers guess that "
        "half of their customers arrive by car; the real figure is closer to one in five.",
        "Turning even a few car parks into homes would bring people back to the centre, and with them the "
        "footfall that shops need.",
        "The question is not whether we can afford to lose the car parks. It is whether we can afford to keep them.",
    ]
    body = f"""<main><article class="opinion">
<div class="label">Opinion</div><h1>{esc(title)}</h1><p class="standfirst">Empty shops and empty spaces go together</p>
<div class="author-top"><img src="/a/ward.jpg"><a href="/columnists/ward">Helen Ward</a> <span>Sun 6 Dec 2026 07.00 GMT</span></div>
{share_bar()}
<div class="article-body-commercial-selector">{ps(text)}</div>
<div class="author-box"><img src="/a/ward.jpg"><p><b>Helen Ward</b> is an urban planner and a columnist for The Observer Review. She is the author of
The Walkable Town (2024). Her column appears every Sunday.</p><a href="/columnists/ward">More from Helen Ward</a></div>
<p class="letters">Do you have an opinion on the issues raised in this article? If you would like to submit a response of up to 300 words by email to be considered for publication in our letters section, please click here.</p>
</article>{comment_thread(4)}</main>
<aside>{most_read(10)}</aside><footer>&copy; 2026 Observer Review Ltd</footer>"""
    return "opinion", html5_page(title, site, body), text


PAGES = [brief_legal, brief_service, brief_comments, brief_table, liveblog, interview, listicle,
         recipe, review, press_release, obituary, opinion]
