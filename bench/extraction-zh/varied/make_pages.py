#!/usr/bin/python3
"""Writes a varied batch of Chinese web pages for bench/extraction_f1.py:
news portals, government and court notices, an e-paper page, blogs, a
Q&A page, a forum thread, an encyclopaedia entry with notice boxes, pages
in GB2312, GBK and Big5, traditional characters, script-rendered pages
whose text sits in JSON, table layouts, <br>-separated text, a paginated
article, a video page, a photo gallery, and pages whose legal notice,
disclaimer or customer-service box is longer than the article.

NAME.html is the page (in its own encoding), NAME.txt the main text as a
careful reader would mark it, one block a line: no title, captions,
bylines, source or editor lines, share bars, related lists, comments or
footers; sub-headings, editor's notes and lists in the body kept.

About a third of the pages (aside() below, fixed by a hash of the name)
are kept out of tuning and scored only as a last check.

  bench/extraction-zh/varied/make_pages.py   (rewrites the pages beside it)
"""

import hashlib
import html
import json
import pathlib

HERE = pathlib.Path(__file__).resolve().parent
PAGES = []


def aside(name):
    """True for the pages kept out of tuning."""
    return int(hashlib.sha1(("aside:" + name).encode()).hexdigest(), 16) % 3 == 0


def page(name, encoding="utf-8"):
    def register(build):
        PAGES.append((name, encoding, build))
        return build
    return register


def e(s):
    return html.escape(s, quote=False)


def ps(paras, attrs=""):
    return "\n".join(f"<p{attrs}>{e(p)}</p>" for p in paras)


def lis(items, prefix="/a/"):
    return "".join(f'<li><a href="{prefix}{i}.html">{e(t)}</a></li>' for i, t in enumerate(items))


def head(title, charset="utf-8", extra=""):
    return (f'<!DOCTYPE html>\n<html lang="zh-CN"><head><meta charset="{charset}">\n'
            f'<title>{e(title)}</title>\n<meta name="viewport" content="width=device-width">\n{extra}'
            '<link rel="stylesheet" href="/static/css/main.css">\n'
            '<script src="/static/js/stat.js"></script>\n</head>\n')


def copyright_box(site):
    return [
        f"版权声明：凡本网注明“来源：{site}”的所有作品，版权均属于{site}，未经本网授权，任何单位及个人不得转载、摘编或以其它方式使用上述作品。已经本网授权使用作品的，应在授权范围内使用，并注明“来源：{site}”。违反上述声明者，本网将追究其相关法律责任。",
        f"凡本网注明“来源：XXX（非{site}）”的作品，均转载自其它媒体，转载目的在于传递更多信息，并不代表本网赞同其观点和对其真实性负责。如因作品内容、版权和其它问题需要同本网联系的，请在作品发表之日起三十日内进行。",
    ]


NAV = ["首页", "要闻", "本地", "国内", "国际", "财经", "科技", "体育", "文旅", "教育", "健康", "视频"]


# ---------------------------------------------------------------- 1
@page("portal-flood-editor-note")
def _():
    note = "编者按：连日强降雨导致南溪河水位快速上涨。本报记者深入一线，记录下沿河群众转移安置的这个不眠之夜。"
    body = [
        "11月2日晚10时许，南溪河上游水文站监测到水位突破警戒线，且仍以每小时半米左右的速度上涨。南溪县防汛指挥部随即启动二级应急响应，组织沿河六个乡镇连夜转移群众。",
        "在城关镇河滨社区，社区干部和志愿者分成十几个小组，挨家挨户敲门通知。“家里还有两位老人腿脚不便，我们直接用担架抬出来。”社区书记周丽萍说，整个社区三百多户居民在凌晨一点前全部撤离。",
        ("h", "安置点里灯火通明"),
        "县城第二中学的体育馆被临时改作安置点，地上铺好了防潮垫和棉被，热水、方便面和常用药品整齐地码放在入口处。县卫健局派出的医疗小组在这里值守，为有需要的群众测量血压、发放药品。",
        "“来的时候什么都没带，这里吃的喝的都有，心里踏实多了。”今年七十六岁的陈桂英老人告诉记者，她已经和老伴在安置点住了两晚。",
        ("h", "水位回落后有序返家"),
        "截至4日上午，南溪河水位已回落至警戒线以下。县防汛指挥部表示，将在逐户排查房屋安全、清理淤泥后分批组织群众返家，预计本周内全部完成。",
        "据统计，此次过程共转移群众四千二百余人，未发生人员伤亡。",
    ]
    html_body = "".join(f'<p class="subtitle"><strong>{e(x[1])}</strong></p>\n' if isinstance(x, tuple)
                        else f"<p>{e(x)}</p>\n" for x in body)
    related = ["南溪县启动防汛二级应急响应", "直击南溪河畔：志愿者连夜搬运沙袋", "气象部门：未来三天仍有中到大雨",
               "南溪县多所学校临时停课", "防汛知识：遇到洪水如何自救"]
    hot = ["全市冬季供暖11月15日启动", "地铁三号线开通时间确定", "今年第一场雪什么时候来？",
           "南溪县农产品直播带货销售额破亿", "这些新规12月起施行"]
    page_ = head("南溪县连夜转移沿河群众 四千余人安全避险_南溪新闻网") + f"""<body>
<div class="topbar"><a href="/">南溪新闻网</a> <a href="/login">登录</a> <a href="/app">客户端</a></div>
<div class="nav"><ul>{lis(NAV, "/c/")}</ul></div>
<div class="crumb"><a href="/">首页</a> &gt; <a href="/local">本地</a> &gt; 正文</div>
<div class="container"><div class="main">
<h1>南溪县连夜转移沿河群众 四千余人安全避险</h1>
<div class="info"><span>2026-11-04 08:35</span> <span>来源：南溪日报</span> <span>作者：记者 何平 实习生 林悦</span></div>
<div class="share">分享到：<a href="#">微信</a><a href="#">微博</a><a href="#">QQ空间</a></div>
<div class="article-body">
<div class="note"><p>{e(note)}</p></div>
{html_body}<p class="editor">【责任编辑：吴倩】</p>
</div>
<div class="tools"><a href="#">【纠错】</a> <a href="#">【打印】</a> <a href="#">【关闭】</a></div>
<div class="related"><h3>相关阅读</h3><ul>{lis(related)}</ul></div>
<div class="comments"><h3>网友评论</h3><p class="count">已有3条评论</p>
<div class="c"><span>南溪人在外</span><p>家乡的干部辛苦了，看到老人被抬出来很感动。</p><span>11-04 09:10</span> <a href="#">回复</a></div>
<div class="c"><span>河滨老住户</span><p>我们小区就是那晚撤的，安置点条件确实不错，感谢志愿者。</p><span>11-04 09:42</span> <a href="#">回复</a></div>
<div class="c"><span>网友8342</span><p>希望早日恢复正常生活！</p><span>11-04 10:05</span> <a href="#">回复</a></div>
<textarea placeholder="文明上网，理性发言"></textarea><button>发表评论</button></div>
</div>
<div class="side"><div class="hot"><h3>热点推荐</h3><ol>{lis(hot, "/hot/")}</ol></div>
<div class="qr"><img src="/qr.png" alt="二维码"><p>扫码关注南溪发布微信公众号，获取更多本地资讯</p><p><a href="/app">下载南溪新闻客户端</a></p></div></div></div>
<div class="footer">{ps(copyright_box("南溪新闻网"))}
<p>关于我们 | 联系我们 | 广告服务 | 网站地图</p><p>Copyright © 2026 南溪新闻网 版权所有 川ICP备00000001号-1 川公网安备 51000002000001号</p></div>
</body></html>"""
    return page_, [note] + [x[1] if isinstance(x, tuple) else x for x in body]


# ---------------------------------------------------------------- 2
@page("gov-notice-heating-gb2312", "gb2312")
def _():
    body = [
        "各区县人民政府，市直有关部门，各供热企业：",
        "为切实保障全市群众温暖过冬，根据省住房和城乡建设厅有关要求，现就做好本年度城市集中供暖工作通知如下：",
        "一、按时启动供暖。全市城市集中供暖于11月15日零时正式开始，次年3月15日24时结束。各供热企业要在11月10日前完成试运行，确保按时达标供热。",
        "二、保障供热质量。供暖期间，居民室内温度不得低于18摄氏度。各供热企业要设立24小时服务热线，对群众反映的不热、漏水等问题，做到接诉即办。",
        "三、加强燃料储备。各供热企业要提前落实燃煤、燃气供应合同，燃料储备量不少于15天用量，并制定极端天气应急预案。",
        "四、强化监督检查。各区县住建部门要组织开展供暖专项检查，对供热不达标、服务不到位的企业依法依规处理，检查结果向社会公开。",
        "特此通知。",
        "北川市住房和城乡建设局",
        "2026年11月5日",
    ]
    rows = "".join(f'<p style="text-indent:2em">{e(p)}</p>\n' for p in body[:-2]) + \
        f'<p align="right">{e(body[-2])}</p>\n<p align="right">{e(body[-1])}</p>\n'
    menu = ["政府信息公开", "政务服务", "互动交流", "走进北川", "专题专栏"]
    page_ = f"""<html><head><meta http-equiv="Content-Type" content="text/html; charset=gb2312">
<title>关于做好2026—2027年度城市集中供暖工作的通知_北川市人民政府</title>
<style>td{{font-size:12px}}</style></head>
<body leftmargin=0 topmargin=0>
<table width=1000 align=center cellpadding=0 cellspacing=0><tr><td><img src="/images/banner.jpg"></td></tr>
<tr><td class=menu>{" | ".join(f'<a href="/m/{i}/">{m}</a>' for i, m in enumerate(menu))}</td></tr></table>
<table width=1000 align=center><tr><td>当前位置：<a href="/">首页</a> &gt;&gt; <a href="/zwgk/">政府信息公开</a> &gt;&gt; <a href="/zwgk/tz/">通知公告</a></td></tr></table>
<table width=1000 align=center border=1 cellspacing=0 class=xxgk>
<tr><td>索引号：</td><td>11130000000000000X/2026-01234</td><td>主题分类：</td><td>城乡建设、环境保护</td></tr>
<tr><td>发文机关：</td><td>北川市住房和城乡建设局</td><td>成文日期：</td><td>2026年11月05日</td></tr>
<tr><td>标　　题：</td><td colspan=3>关于做好2026—2027年度城市集中供暖工作的通知</td></tr>
<tr><td>发文字号：</td><td>北住建发〔2026〕31号</td><td>发布日期：</td><td>2026年11月05日</td></tr></table>
<table width=1000 align=center><tr><td align=center><font size=5 color=#c00000><b>关于做好2026—2027年度城市集中供暖工作的通知</b></font></td></tr>
<tr><td align=center>发布日期：2026-11-05　信息来源：市住建局　浏览次数：<span id=hits>2381</span>　【字体：<a href="#">大</a> <a href="#">中</a> <a href="#">小</a>】</td></tr>
<tr><td><div id=zoom>
{rows}</div></td></tr>
<tr><td align=right><a href="javascript:window.print()">【打印本页】</a> <a href="javascript:window.close()">【关闭窗口】</a></td></tr>
<tr><td><img src="/qrcode.png"> 扫一扫在手机打开当前页</td></tr></table>
<table width=1000 align=center bgcolor=#eeeeee><tr><td align=center>
<a href="/wzsm.html">网站声明</a> | <a href="/lxwm.html">联系我们</a> | <a href="/wzdt.html">网站地图</a><br>
主办单位：北川市人民政府办公室　承办单位：北川市大数据中心<br>
网站标识码：1300000001　冀ICP备05000000号　冀公网安备 13010202000000号<br>
建议使用1920×1080分辨率浏览本网站</td></tr></table>
</body></html>"""
    return page_, body


# ---------------------------------------------------------------- 3
@page("epaper-bridge-gbk", "gbk")
def _():
    body = [
        "本报讯（记者 孙立群 通讯员 赵一帆）历时四个月的老城东桥加固工程日前通过验收，将于下周一起恢复双向通行。",
        "东桥建于上世纪八十年代，是连接老城区和河东新区的重要通道。去年例行检测中，桥梁部分梁体出现裂缝，市政部门随即对大型车辆实施限行，并于今年七月启动加固施工。",
        "施工单位负责人介绍，此次加固采用粘贴钢板和体外预应力相结合的方式，同时更换了全部伸缩缝和桥面铺装。“加固后，桥梁承载能力恢复到设计标准，可以满足今后二十年的通行需求。”",
        "为减少施工对市民出行的影响，工程采取半幅施工、半幅通行的方式，并在早晚高峰安排交警现场疏导。不少市民表示，虽然绕行了几个月，但看到桥修好了，觉得值得。",
        "市市政工程管理处提醒，恢复通行后，东桥仍禁止总重超过三十吨的货车通行，请过往车辆注意交通标志。",
    ]
    text = "<br>\n".join("&nbsp;&nbsp;&nbsp;&nbsp;" + e(p) + "<br>" for p in body)
    titles = ["老城东桥完成加固 下周恢复通行", "河东新区新增两所幼儿园", "本周末气温回升", "社区食堂开进老小区",
              "市民热线上月受理诉求一万二千件"]
    page_ = f"""<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Transitional//EN" "http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd">
<html><head><meta http-equiv="Content-Type" content="text/html; charset=gbk" />
<title>北川晚报数字报-老城东桥完成加固 下周恢复通行</title></head>
<body>
<div class="top">北川晚报 2026年11月06日 星期五 | <a href="../../../history.htm">往期回顾</a> | <a href="#">上一期</a> | <a href="#">下一期</a></div>
<div class="left"><div class="banmian">第A03版：城事</div>
<div class="map"><img src="page_a03.jpg" usemap="#pagemap"></div>
<div class="bmdh"><a href="node_1.htm">第A01版：要闻</a><br><a href="node_2.htm">第A02版：时政</a><br><a href="node_3.htm">第A03版：城事</a><br><a href="node_4.htm">第A04版：民生</a></div></div>
<div class="right">
<div class="yinti"></div>
<h1>老城东桥完成加固 下周恢复通行</h1>
<div class="futi"></div>
<div id="ozoom" style="font-size:16px">
<founder-content>{text}</founder-content>
</div>
<div class="bttitle">本版新闻</div>
<ul>{lis(titles, "content_")}</ul>
<div class="prevnext"><a href="content_1.htm">上一篇</a> <a href="content_3.htm">下一篇</a></div>
</div>
<div class="foot">北川晚报社版权所有 未经书面授权 不得复制或建立镜像<br>地址：北川市建设路1号 邮编：061000 联系电话：0317-0000000<br>冀ICP备00000002号</div>
</body></html>"""
    return page_, body


# ---------------------------------------------------------------- 4
@page("blog-wuyi-trip")
def _():
    body = [
        "去年就想去武夷山，一直拖到今年十月底才成行。这次没有跟团，自己订了民宿，在山里住了四天，走得很慢，也看得很细。",
        "第一天到的时候已经是下午，民宿老板开车来接，一路上都是茶园。老板说，这个季节秋茶已经采完，山里游客不多，正是清静的时候。晚上他泡了自家做的岩茶，茶汤颜色很深，入口却不苦，回甘很长。",
        "第二天早上去爬天游峰。台阶很陡，好在一路有扶手，爬到一半回头看，九曲溪在山脚下绕了好几个弯，竹筏像一片片叶子漂在水上。山顶风很大，坐了一会儿就下来了。",
        "第三天去坐了竹筏。撑筏的师傅是本地人，一边撑一边讲每座山的名字和传说，有些听过就忘了，但他讲到自己小时候在溪里摸鱼的事，我倒记得很清楚。",
        "最后一天哪儿也没去，就在民宿的院子里看书、喝茶。走的时候老板送了一小包茶叶，说明年春天再来，可以赶上采茶。",
        "我想我会再去的。",
    ]
    text = "<br /><br />\n".join(e(p) for p in body)
    cats = ["行走(23)", "读书(41)", "随笔(87)", "吃喝(12)"]
    latest = ["读《山河岁月》有感", "家门口的银杏黄了", "秋天去了一趟武夷山", "周末做了一次红烧肉", "重新开始跑步"]
    page_ = head("秋天去了一趟武夷山_半山的博客") + f"""<body>
<div id="blog-header"><h2><a href="/u/banshan">半山的博客</a></h2><p>慢慢走，慢慢看</p>
<div class="blognav"><a href="#">首页</a> <a href="#">博文目录</a> <a href="#">图片</a> <a href="#">关于我</a></div></div>
<div id="column_2"><div class="articalTitle"><h2 class="titName">秋天去了一趟武夷山</h2>
<span class="time">(2026-11-01 21:36:08)</span></div>
<div class="articalTag">标签：<a href="#">旅行</a> <a href="#">武夷山</a> <a href="#">岩茶</a>　分类：<a href="#">行走</a></div>
<div class="articalContent">
{text}
</div>
<div class="articalInfo">阅读(356) <a href="#">评论(4)</a> <a href="#">收藏</a> <a href="#">转载</a> <a href="#">分享</a> <a href="#">打印</a> <a href="#">举报</a></div>
<div class="articalfrontback">前一篇：<a href="#">家门口的银杏黄了</a><br>后一篇：<a href="#">读《山河岁月》有感</a></div>
<div class="comment"><h3>评论</h3>
<div class="item"><b>行者无疆</b> 2026-11-02 08:12<p>写得真好，看完也想去坐竹筏了。</p></div>
<div class="item"><b>茶小白</b> 2026-11-02 10:30<p>请问民宿叫什么名字？方便推荐一下吗？</p></div>
<div class="item"><b>半山</b>（博主回复）<p>私信你了～</p></div>
<p><a href="#">发评论</a></p></div></div>
<div id="column_1"><div class="info"><h3>个人资料</h3><p>半山</p><p>博客等级：12 博客积分：3021 博客访问：128,431 关注人气：512</p><a href="#">加好友</a> <a href="#">发纸条</a></div>
<div class="cat"><h3>博文分类</h3><ul>{lis(cats, "/cat/")}</ul></div>
<div class="latest"><h3>最新文章</h3><ul>{lis(latest)}</ul></div></div>
<div id="footer">博客服务条款 | 联系我们 | 帮助中心<br>Copyright © 2026 博客园地 All Rights Reserved</div>
</body></html>"""
    return page_, body


# ---------------------------------------------------------------- 5
@page("qa-laptop-battery")
def _():
    q = "电脑用了四年，现在充满电只能用一个多小时，平时主要是办公和看视频，换电池划算吗？"
    ans = [
        "先说结论：如果电脑其他方面还够用，换电池是更划算的选择。",
        "锂电池用了三四年，容量衰减到原来的一半左右是很正常的现象。一块原装或者品质可靠的替换电池，价格一般在两三百元，而换一台同等配置的新电脑至少要三四千元。",
        "换之前可以先做两件事。一是用系统自带的电池报告查看一下设计容量和当前满电容量，如果后者只剩不到六成，说明确实该换了。二是确认一下电脑的其他硬件，比如硬盘是不是机械硬盘、内存够不够用。如果主要是卡顿，可以顺便换一块固态硬盘，花费不多，体验提升很明显。",
        "另外提醒一点，换电池尽量找正规售后或者口碑好的店，便宜的杂牌电池容量虚标的情况很多，用不了多久又不行了。",
    ]
    related = ["笔记本电池鼓包了还能用吗？", "笔记本一直插着电源充电会伤电池吗？", "四年前的电脑加装固态硬盘有用吗？",
               "笔记本电池校准怎么做？", "换笔记本电池要多少钱？"]
    page_ = head("笔记本电脑电池不耐用了，是换电池还是换电脑？_知道问答") + f"""<body>
<header class="hd"><a class="logo" href="/">知道问答</a><form><input name="q"><button>搜索答案</button><button>我要提问</button></form></header>
<div class="wgt-ask"><h1>笔记本电脑电池不耐用了，是换电池还是换电脑？</h1>
<div class="q-content"><span class="tag">问题补充：</span>{e(q)}</div>
<div class="q-meta">提问者：匿名用户 2026-10-30 <a href="#">我来答</a> <a href="#">分享</a> <a href="#">举报</a></div></div>
<div class="wgt-best"><div class="best-hd"><span class="best-tag">最佳答案</span> <span>已采纳</span></div>
<div class="answer-user"><a href="#">数码老李</a> <span>采纳率：86%</span> <span>擅长：电脑/网络 手机/数码</span></div>
<div class="best-text">{ps(ans)}</div>
<div class="answer-meta">2026-10-30 <span>本回答由网友推荐</span> <a href="#">赞(132)</a> <a href="#">踩(3)</a> <a href="#">评论</a></div></div>
<div class="other"><a href="#">查看其他2条回答</a></div>
<div class="related"><h3>相关问题</h3><ul>{lis(related, "/q/")}</ul></div>
<aside><div class="download"><p>下载知道APP，随时随地提问</p><img src="/app-qr.png" alt="扫码下载"></div>
<div class="rank"><h3>问答达人榜</h3><ol><li>数码老李 回答 3215</li><li>小王修电脑 回答 2877</li><li>夜猫子 回答 1908</li></ol></div></aside>
<footer>©2026 知道问答 使用前必读 知道协议 隐私政策 <a href="#">意见反馈</a></footer>
</body></html>"""
    return page_, [q] + ans


# ---------------------------------------------------------------- 6
@page("baike-tea-horse-road")
def _():
    summary = "茶马古道是指存在于中国西南地区，以马帮为主要交通工具的民间国际商贸通道，是中国西南民族经济文化交流的走廊。古道主要分为川藏、滇藏两条路线，连接川、滇、藏，延伸入不丹、尼泊尔、印度境内。"
    sections = [
        ("历史沿革", ["茶马古道源于古代西南边疆的茶马互市，兴于唐宋，盛于明清，二战中后期最为兴盛。藏区地处高寒，当地民众需要摄入含热量高的脂肪，而茶叶能够帮助分解脂肪，因此形成了藏族长期饮茶的习惯。内地民间役使和军队征战需要大量骡马，而藏区和川、滇边地则产良马，于是具有互补性的茶和马的交易应运而生。"]),
        ("主要路线", ["川藏茶马古道东起雅安，经泸定、康定、巴塘、昌都到达拉萨，再到尼泊尔、印度，全长四千余公里，已有一千三百多年历史。",
                      "滇藏茶马古道大约形成于公元六世纪后期，南起云南茶叶主产区西双版纳易武、普洱市，中间经过大理、丽江、香格里拉，进入西藏，直达拉萨。"]),
        ("文化价值", ["茶马古道不仅是一条商贸之路，也是一条文化传播之路。沿途各民族在长期交往中相互学习，形成了独特的民俗和建筑风格，许多古镇至今仍保留着当年马帮驿站的样貌。"]),
        ("保护现状", ["近年来，古道沿线部分重要遗址已被列为文物保护单位。随着公路交通的发展，马帮运输早已退出历史舞台，一些路段逐渐荒废，如何在旅游开发与遗产保护之间取得平衡，成为沿线地方面临的课题。"]),
    ]
    notice_top = '<div class="notice-box top-notice"><i class="icon-warn"></i><div class="notice-text">本词条缺少<b>信息栏</b>、<b>概述图</b>，补充相关内容使词条更完整，还能快速升级，赶紧来<a href="#">编辑</a>吧！</div></div>'
    notice_mid = '<div class="notice-box"><i class="icon-warn"></i><div class="notice-text">此段落需要补充更多参考资料以供查证。请协助<a href="#">添加可靠来源</a>，无法查证的内容可能会被删除。（2026年11月）</div></div>'
    parts = []
    for i, (h, paras) in enumerate(sections):
        parts.append(f'<div class="para-title level-2" data-index="{i + 1}"><h2 class="title-text">{h}</h2>'
                     f'<a class="edit-icon" href="#">编辑</a><a class="audio-play" href="#">播报</a></div>')
        if i == 1:
            parts.append(notice_mid)
        for j, p in enumerate(paras):
            parts.append(f'<div class="para">{e(p)}<sup class="ref">[{i + j + 1}]</sup></div>')
    toc = "".join(f'<li><span>{i + 1}</span><a href="#{i + 1}">{h}</a></li>' for i, (h, _) in enumerate(sections))
    refs = ["茶马古道的历史与现状．文化遗产研究，2019", "川藏道上的马帮．西南民族出版社，2015",
            "滇藏茶马古道考察报告．民族学刊，2018", "古道遗址保护名录．文物出版社，2021"]
    page_ = head("茶马古道_百科") + f"""<body>
<div class="header"><a href="/">百科</a><input placeholder="搜索词条"><a href="#">进入词条</a><a href="#">帮助</a></div>
<div class="lemma-wrap"><h1>茶马古道</h1><a href="#">编辑</a><a href="#">讨论</a><a href="#">收藏</a><a href="#">赞</a>
{notice_top}
<div class="lemma-summary"><div class="para">{e(summary)}<sup class="ref">[1]</sup></div></div>
<div class="catalog"><h2>目录</h2><ol>{toc}</ol></div>
<div class="main-content">
{chr(10).join(parts)}
</div>
<div class="references"><h2>参考资料</h2><ol>{"".join(f"<li>{e(r)}</li>" for r in refs)}</ol></div>
<div class="tags">词条标签：<a href="#">历史</a> <a href="#">交通</a> <a href="#">文化</a></div></div>
<div class="side"><div class="stat"><h3>词条统计</h3><p>浏览次数：328,114次</p><p>编辑次数：57次历史版本</p><p>最近更新：2026-10-22</p><p>突出贡献榜</p></div></div>
<div class="footer">©2026 百科 使用前必读 百科协议 隐私政策 百科合作平台 京ICP证000000号</div>
</body></html>"""
    expected = [summary]
    for h, paras in sections:
        expected += [h] + paras
    return page_, expected


# ---------------------------------------------------------------- 7
@page("tw-typhoon-big5", "big5")
def _():
    body = [
        "〔記者林怡君／台北報導〕中央氣象署今天表示，颱風雖未直接登陸，但受其外圍環流與東北季風共伴效應影響，明天起東半部及北部山區將有豪雨發生的機率，民眾應留意坍方、落石及溪水暴漲。",
        "氣象署預報員指出，共伴效應的降雨往往集中在迎風面山區，短時間內雨量可能相當驚人。宜蘭山區、花蓮山區今明兩天累積雨量可能超過三百毫米，登山及溯溪活動應暫停。",
        "此外，沿海地區風浪明顯增大，東部及恆春半島沿海有長浪發生的機率，民眾前往海邊應特別注意安全，避免從事釣魚、戲水等活動。",
        "氣象署提醒，颱風動態仍有變數，請民眾隨時注意最新發布的天氣資訊。",
    ]
    related = ["東北季風增強 北部轉濕冷", "颱風假怎麼放？各縣市停班停課標準一次看", "花蓮山區道路預警性封閉",
               "長浪來襲 海巡籲勿近海邊"]
    hot = ["油價下週估漲0.2元", "年終獎金平均1.5個月", "高鐵春節疏運加開班次", "今冬最強寒流週末報到"]
    page_ = f"""<!DOCTYPE html>
<html lang="zh-Hant-TW"><head><meta http-equiv="Content-Type" content="text/html; charset=big5">
<title>颱風外圍環流影響 東半部山區嚴防豪雨 - 生活 - 北辰新聞網</title></head>
<body>
<div class="header"><a href="/">北辰新聞網</a> <a href="#">即時</a> <a href="#">政治</a> <a href="#">社會</a> <a href="#">生活</a> <a href="#">國際</a> <a href="#">財經</a> <a href="#">影音</a></div>
<div class="whitecon"><h1>颱風外圍環流影響 東半部山區嚴防豪雨</h1>
<div class="time">2026/11/07 14:25</div>
<div class="share"><a href="#">分享</a> <a href="#">按讚</a> <a href="#">LINE</a> <a href="#">列印</a> <a href="#">字級設定：小 中 大</a></div>
<div class="photo"><img src="/p/typhoon.jpg" alt=""><p class="caption">受颱風外圍環流影響，東半部山區將有豪雨。（資料照）</p></div>
<div class="text">
{ps(body)}
<div class="appad"><a href="#">不用抽 不用搶 現在用APP看新聞 保證天天中獎　點我下載APP　按我看活動辦法</a></div>
</div>
<div class="related"><h3>相關新聞</h3><ul>{lis(related)}</ul></div>
<div class="extend"><h3>延伸閱讀</h3><ul>{lis(hot[:2])}</ul><a href="#">看更多！</a></div></div>
<div class="sidebar"><h3>熱門新聞</h3><ol>{lis(hot)}</ol><div class="ad">廣告</div></div>
<div class="footer"><p>客服信箱：service@example.invalid　客服電話：0800-000-000</p>
<p>本網站刊載之所有內容，均受著作權法保護，未經授權不得轉載、公開播送或公開傳輸。</p>
<p>© 2026 北辰新聞網 版權所有 不得轉載</p></div>
</body></html>"""
    return page_, body


# ---------------------------------------------------------------- 8
@page("hk-flu-trad-disclaimer")
def _():
    body = [
        "本港流感活動近日持續上升，衞生防護中心表示，本年度冬季流感季節可能較往年提前到來，呼籲長者、兒童及長期病患者盡快接種季節性流感疫苗。",
        "中心發言人指出，過去一星期，公立醫院因流感入院的個案較前一星期增加約三成，其中大部分為六十五歲以上長者。學校及安老院舍的流感樣疾病爆發個案亦有所增加。",
        "發言人表示，接種疫苗是預防流感及其併發症最有效的方法之一。政府今年繼續透過多個計劃，為合資格人士提供免費或資助接種，市民可前往參與計劃的私家診所或地區接種站接種。",
        "此外，市民應保持良好的個人及環境衞生，出現發燒或呼吸道感染病徵時應戴上口罩，及早求醫，並避免前往人多擠迫的地方。",
    ]
    legal = [
        "免責聲明",
        "本網站所載的資料和內容僅供一般參考之用。本公司已盡力確保所載資料準確無誤，但不會就有關資料的準確性、完整性或適時性作出任何明示或隱含的保證或陳述。",
        "對於任何因使用或依賴本網站所載資料而直接或間接引致的任何損失或損害，本公司概不承擔任何法律責任。本網站可能載有連結至第三方網站的超連結，該等網站並非由本公司控制，本公司對其內容概不負責。",
        "本網站所有內容，包括文字、圖片、影音及設計，其版權均屬本公司或相關權利人所有。未經本公司事先書面同意，任何人士不得以任何方式複製、轉載、修改、發布或以其他方式使用本網站的任何內容。",
        "本公司保留隨時修訂本免責聲明的權利，而毋須另行通知。閣下繼續使用本網站，即表示接受經修訂的條款。",
    ]
    news = ["港鐵新綫明年通車 沿線居民盼減車程", "本港上月失業率維持百分之三點一", "天文台：週末氣溫回落至十五度",
            "多區舉行長者健康講座", "旅發局推冬日美食節"]
    page_ = head("流感季節提前 衞生部門籲長者盡快接種疫苗 | 港聞 | 東岸日報") + f"""<body>
<nav class="topnav"><a href="/">東岸日報</a><a href="#">港聞</a><a href="#">兩岸</a><a href="#">國際</a><a href="#">財經</a><a href="#">體育</a><a href="#">副刊</a><a href="#">訂閱</a></nav>
<main><div class="article-wrap"><h1>流感季節提前 衞生部門籲長者盡快接種疫苗</h1>
<div class="meta"><time>2026年11月08日 12:40</time> <span>最後更新：13:05</span></div>
<div class="tools"><button>分享</button><button>收藏</button><button>A+</button></div>
<div class="article-content">{ps(body)}</div>
<div class="tags">標籤：<a href="#">流感</a> <a href="#">疫苗</a> <a href="#">衞生防護中心</a></div>
<div class="related"><h2>相關新聞</h2><ul>{lis(news[:3])}</ul></div></div>
<aside><h2>即時新聞</h2><ul>{lis(news)}</ul><h2>熱門</h2><ul>{lis(news[::-1])}</ul></aside></main>
<footer><div class="disclaimer"><h3>{legal[0]}</h3>{ps(legal[1:])}</div>
<p><a href="#">私隱政策</a> | <a href="#">使用條款</a> | <a href="#">聯絡我們</a> | <a href="#">廣告查詢</a></p>
<p>版權所有 © 2026 東岸傳媒有限公司</p></footer>
</body></html>"""
    return page_, body


# ---------------------------------------------------------------- 9
def script_json(value):
    """JSON as pages inline it in a script: no raw '<' to end the script early."""
    return json.dumps(value, ensure_ascii=False).replace("<", "\\u003c").replace("/", "\\/")


@page("spa-night-market-state-json")
def _():
    body = [
        "入冬以后，东川市老城区的夜晚依然热闹。每天傍晚六点，青石巷的灯笼次第亮起，小吃摊、手工艺品店和街头演出吸引了大批市民游客。",
        "两年前，这条巷子还是另一番景象：店铺关门早，晚上行人稀少。街道办事处联合商户对巷子进行了改造，统一了店招和照明，引入了一批特色餐饮和文创小店，并在周末安排民乐和曲艺表演。",
        "“现在晚上九点以后是生意最好的时候。”经营糖画摊的刘师傅说，一个晚上能卖出一百多个糖画，比以前白天的收入还高。",
        "据统计，今年前十个月，青石巷夜间客流量同比增长四成，带动周边就业八百余人。东川市商务局表示，下一步将总结经验，在其他老街区推广夜间消费场景，同时加强噪音和环境卫生管理，兼顾居民的生活需求。",
    ]
    state = {
        "user": {"login": False},
        "article": {
            "id": 88213, "title": "城市夜间经济升温 老街区焕发新活力",
            "source": "东川日报", "author": "记者 郑蕾", "editor": "责任编辑：马骏",
            "publishTime": "2026-11-09 07:30",
            "content": "".join(f"<p>{e(p)}</p>" for p in body),
            "tags": ["夜间经济", "老街区"],
        },
        "recommend": [{"title": t, "url": f"/a/{i}"} for i, t in enumerate(
            ["东川市今冬首个滑雪场开放", "老城区停车难如何破解？", "这家开了三十年的面馆上了热搜",
             "周末去哪儿：城郊银杏林进入最佳观赏期"])],
        "footer": {"copyright": "Copyright © 2026 东川新闻 版权所有", "icp": "川ICP备00000003号"},
    }
    page_ = head("城市夜间经济升温 老街区焕发新活力-东川新闻") + f"""<body>
<noscript>您的浏览器禁用了JavaScript，请开启后刷新页面以获得更好的浏览体验。</noscript>
<div id="app"><div class="skeleton"><div class="loading">加载中...</div></div></div>
<script>window.__INITIAL_STATE__={script_json(state)};(function(){{var s;(s=document.currentScript||document.scripts[document.scripts.length-1]).parentNode.removeChild(s);}}());</script>
<script src="/static/js/chunk-vendors.8f2a1c.js"></script>
<script src="/static/js/app.41b7e9.js"></script>
</body></html>"""
    return page_, body


# ---------------------------------------------------------------- 10
@page("app-teaser-ldjson-museum")
def _():
    body = [
        "市博物馆新馆于上周六正式对外开放，首周累计接待观众五万余人次，预约名额多次在开放后几分钟内约满。",
        "新馆建筑面积约四万平方米，设有常设展厅八个、临时展厅两个。常设展览以本地历史为主线，展出文物两千余件，其中三成以上为首次公开亮相。",
        "为缓解预约紧张，博物馆从本周起将每日预约名额由八千个增加到一万个，并在周五、周六延长开放至晚上八点。馆方同时提醒，六十五岁以上老人和现役军人可凭有效证件在现场通道免预约入馆。",
        "博物馆负责人表示，开馆后将陆续推出系列讲座和亲子活动，让更多市民走进博物馆、了解城市历史。",
    ]
    ld = {"@context": "https://schema.org", "@type": "NewsArticle",
          "headline": "市博物馆新馆开放首周接待观众五万人次",
          "datePublished": "2026-11-10T09:00:00+08:00",
          "author": {"@type": "Person", "name": "刘畅"},
          "publisher": {"@type": "Organization", "name": "北川观察"},
          "articleBody": "\n".join(body)}
    teaser = body[0][:40] + "……"
    page_ = head("市博物馆新馆开放首周接待观众五万人次 - 北川观察",
                 extra=f'<meta name="description" content="{e(body[0])}">\n'
                       f'<script type="application/ld+json">{script_json(ld)}</script>\n') + f"""<body>
<div class="m-header"><a href="/">北川观察</a><a class="open-app" href="#">打开APP</a></div>
<div class="m-article"><h1>市博物馆新馆开放首周接待观众五万人次</h1>
<div class="m-meta">北川观察 · 2026-11-10 09:00</div>
<div class="m-content folded"><p>{e(teaser)}</p></div>
<div class="m-unfold"><a href="#">打开APP阅读全文</a></div>
<div class="m-app-banner"><p>打开北川观察APP，查看更多精彩内容</p><a href="#">立即打开</a></div></div>
<div class="m-recommend"><h3>猜你喜欢</h3><ul>{lis(["博物馆夜场开放啦", "这件青铜器为何被称为镇馆之宝", "冬季亲子游好去处"])}</ul></div>
<div class="m-footer"><p>{e(copyright_box("北川观察")[0])}</p><p>© 2026 北川观察 京ICP备00000004号</p></div>
</body></html>"""
    return page_, body


# ---------------------------------------------------------------- 11
@page("school-modeling-tables-gb2312", "gb2312")
def _():
    body = [
        "近日，2026年全省大学生数学建模竞赛结果揭晓，我校共有十二支队伍获奖，其中一等奖三项、二等奖四项、三等奖五项，获奖数量和等次均创历史新高。",
        "本次竞赛共有来自全省六十余所高校的一千二百多支队伍参赛。竞赛要求三名队员在七十二小时内，围绕给定的实际问题建立数学模型、编写程序求解并完成论文。",
        "为备战此次竞赛，数学与统计学院从今年四月起组织了为期三个月的集中培训，邀请校内外专家讲授建模方法和论文写作，并安排多轮模拟训练。",
        "学院负责人表示，将以此次竞赛为契机，进一步推动数学建模教学改革，鼓励更多学生参与学科竞赛，提升解决实际问题的能力。",
    ]
    paras = "\n".join(f'<P style="TEXT-INDENT: 2em; LINE-HEIGHT: 200%"><FONT face=宋体 size=3>{e(p)}</FONT></P>' for p in body)
    side = ["学校召开2026年秋季学期教学工作会议", "我校举办第十届运动会", "图书馆开展“读书月”系列活动",
            "计算机学院举办校企合作洽谈会", "我校两项成果获省级教学成果奖", "关于2027年元旦放假安排的通知"]
    page_ = f"""<HTML><HEAD><META http-equiv=Content-Type content="text/html; charset=gb2312">
<TITLE>我校学子在全省大学生数学建模竞赛中获佳绩-北川理工学院</TITLE></HEAD>
<BODY bgColor=#ffffff leftMargin=0 topMargin=0>
<TABLE cellSpacing=0 cellPadding=0 width=990 align=center border=0><TR><TD><IMG src="images/top.jpg" width=990 height=120></TD></TR>
<TR><TD background=images/navbg.gif height=32>&nbsp;<A href="/">学校首页</A> | <A href="/xxgk/">学校概况</A> | <A href="/jgsz/">机构设置</A> | <A href="/jxky/">教学科研</A> | <A href="/zsjy/">招生就业</A> | <A href="/xyfc/">校园风采</A></TD></TR></TABLE>
<TABLE cellSpacing=0 cellPadding=0 width=990 align=center border=0><TR>
<TD vAlign=top width=230><TABLE width="100%"><TR><TD class=lm><B>新闻中心</B></TD></TR>
<TR><TD>·<A href="/xw/zhxw/">综合新闻</A></TD></TR><TR><TD>·<A href="/xw/xyxw/">学院动态</A></TD></TR><TR><TD>·<A href="/xw/tzgg/">通知公告</A></TD></TR><TR><TD>·<A href="/xw/mtbd/">媒体报道</A></TD></TR></TABLE>
<TABLE width="100%"><TR><TD class=lm><B>热点新闻</B></TD></TR>
{"".join(f'<TR><TD>·<A href="/xw/{i}.htm">{t}</A></TD></TR>' for i, t in enumerate(side))}</TABLE></TD>
<TD vAlign=top width=760>
<TABLE width="100%"><TR><TD>您现在的位置：<A href="/">首页</A> &gt;&gt; <A href="/xw/">新闻中心</A> &gt;&gt; 综合新闻</TD></TR></TABLE>
<TABLE width="96%" align=center><TR><TD align=middle height=50><FONT color=#0b3b8c size=4><B>我校学子在全省大学生数学建模竞赛中获佳绩</B></FONT></TD></TR>
<TR><TD align=middle bgColor=#f2f2f2>作者：数学与统计学院　审核：王红　发布时间：2026-10-28　点击数：<SCRIPT src="/count.asp?id=5123"></SCRIPT></TD></TR>
<TR><TD class=content>
{paras}
</TD></TR>
<TR><TD align=right><A href="javascript:window.print()">【打印此文】</A> <A href="javascript:window.close()">【关闭窗口】</A></TD></TR>
<TR><TD>上一条：<A href="/xw/5122.htm">学校召开2026年秋季学期教学工作会议</A><BR>下一条：<A href="/xw/5124.htm">我校举办第十届运动会</A></TD></TR></TABLE></TD></TR></TABLE>
<TABLE width=990 align=center bgColor=#0b3b8c><TR><TD align=middle><FONT color=#ffffff>版权所有：北川理工学院　地址：北川市学府路88号　邮编：061001　电话：0317-0000001<BR>冀ICP备00000005号</FONT></TD></TR></TABLE>
</BODY></HTML>"""
    return page_, body


# ---------------------------------------------------------------- 12
@page("county-harvest-br-indent")
def _():
    body = [
        "10月25日，红石镇首届农民丰收节在镇文化广场开幕，来自全镇十八个村的农户带来了苹果、小米、核桃等两百多种农产品参展。",
        "开幕式上，当地文艺队表演了秧歌、快板等节目，十名种植能手和致富带头人受到表彰。广场两侧的展销摊位前人头攒动，不少外地游客专程赶来采购。",
        "“今年苹果大丰收，个头大、甜度高，两天就卖出去三千多斤。”果农马建国笑着说。",
        "丰收节期间还举办了农产品直播带货、农耕体验和乡村美食评选等活动，持续三天。",
    ]
    text = "<br>\n".join("&#12288;&#12288;" + e(p) for p in body)
    page_ = head("红石镇首届农民丰收节开幕 - 红石县融媒体中心") + f"""<body>
<div class="head"><div class="logo">红石县融媒体中心</div><ul class="menu">{lis(["首页", "红石要闻", "乡镇动态", "部门动态", "视频红石", "政务公开"], "/col/")}</ul></div>
<div class="position">您当前的位置：<a href="/">首页</a> &gt; <a href="/xzdt/">乡镇动态</a></div>
<div class="detail"><div class="title">红石镇首届农民丰收节开幕</div>
<div class="subinfo">时间：2026-10-26 10:18　来源：县融媒体中心　编辑：张敏　审核：李军</div>
<div id="zoom">{text}</div>
<div class="tool"><a href="javascript:window.print()">打印</a> <a href="javascript:window.close()">关闭</a></div>
<div class="xglj"><h4>相关链接</h4><ul>{lis(["红石镇苹果喜获丰收", "我县举办农民技能大赛", "乡村振兴看红石"])}</ul></div></div>
<div class="foot"><p>主办：中共红石县委宣传部　承办：红石县融媒体中心</p><p>地址：红石县人民路12号　电话：0000-1234567</p>
<p>网站标识码：1300000002　冀ICP备00000006号-2　冀公网安备 13000000000002号</p></div>
</body></html>"""
    return page_, body


# ---------------------------------------------------------------- 13
@page("paginated-ev-charging")
def _():
    body = [
        "晚上八点，住在城西一个老小区的王先生又开始为充电发愁。小区没有固定车位，无法安装私人充电桩，最近的公共充电站在两公里外，排队是常事。",
        "像王先生这样的新能源车主并不少见。数据显示，本市新能源汽车保有量已突破三十万辆，而公共充电桩数量不到五万个，老旧小区的充电设施尤其缺乏。",
        ("h", "社区里建起了共享充电站"),
        "今年以来，城西街道在辖区六个老旧小区试点建设共享充电站，利用小区边角空地和闲置自行车棚，每处安装八到十二个慢充桩，由专业公司负责运营维护。",
        "“白天充电的少，晚上基本都满。”一处充电站的管理员说，为了提高使用效率，他们推出了预约充电功能，车主可以在手机上预约时段，充满后及时挪车。",
    ]
    html_body = "\n".join(f"<h3>{e(x[1])}</h3>" if isinstance(x, tuple) else f"<p>{e(x)}</p>" for x in body)
    page_ = head("新能源车主的充电难题，正在被这样解决_汽车频道_北川网") + f"""<body>
<div class="nav"><ul>{lis(NAV, "/c/")}</ul></div>
<div class="article"><h1>新能源车主的充电难题，正在被这样解决</h1>
<div class="source">2026-11-11 10:02 来源：北川网 作者：韩冰</div>
<div class="content">{html_body}</div>
<div class="page-nav"><span class="cur">1</span> <a href="?p=2">2</a> <a href="?p=3">3</a> <a href="?p=2">下一页</a> <a href="?p=3">尾页</a> <span>共3页</span></div>
<div class="page-all"><a href="?all=1">在本页阅读全文</a></div>
<div class="share">分享到： <a href="#">微信</a> <a href="#">微博</a></div>
<div class="related"><h3>相关阅读</h3><ul>{lis(["全市新增公共充电桩八千个", "冬季电动车续航缩水怎么办", "新能源车下乡活动本周末举行"])}</ul></div></div>
<div class="footer"><p>Copyright © 2026 北川网 All Rights Reserved 版权所有 复制必究</p></div>
</body></html>"""
    return page_, [x[1] if isinstance(x, tuple) else x for x in body]


# ---------------------------------------------------------------- 14
@page("video-guozhuang-dance")
def _():
    desc = [
        "锅庄舞是藏族传统民间舞蹈，动作舒展大方，常在节日和庆典中围成圆圈集体起舞。本期视频中，非遗传承人扎西卓玛从基本步伐讲起，一步步示范双手摆动和转身的要领，零基础也能跟着学会。",
        "视频时长约八分钟，建议在空旷的室内或户外跟练。",
    ]
    rec = ["零基础学广场舞：十分钟燃脂入门", "蒙古族筷子舞教学完整版", "新疆舞基本动作分解，一学就会",
           "傣族孔雀舞手型练习", "民族舞蹈大赛一等奖作品欣赏", "跟着老师学秧歌，过年表演用得上",
           "朝鲜族长鼓舞入门教学", "古典舞身韵基础训练"]
    comments = [
        ("雪域阳光", "小时候在老家过年，全村人围着火堆跳锅庄，一跳就是一整夜，看到这个视频真的好怀念。老师讲得很细，转身那一段我回放了好几遍，终于学会了。"),
        ("每天跳一跳", "跟着练了三天，感觉比广场舞还有意思。希望老师多出几期，讲讲不同地区锅庄的区别。"),
        ("路人甲", "背景音乐叫什么名字？太好听了。"),
    ]
    page_ = head("非遗传承人教你跳一段藏族锅庄舞_哔视频") + f"""<body>
<div class="header"><a href="/">哔视频</a><input placeholder="搜索视频"><a href="#">登录</a><a href="#">投稿</a></div>
<div class="video-page"><h1 class="video-title">非遗传承人教你跳一段藏族锅庄舞</h1>
<div class="video-data"><span>12.3万播放</span> <span>356弹幕</span> <span>2026-11-05 19:30:00</span></div>
<div class="player"><video src="/v/88123.mp4" poster="/v/88123.jpg"></video><div class="tip">您的浏览器不支持视频播放，请升级浏览器或下载客户端观看</div></div>
<div class="toolbar"><span>点赞 8621</span> <span>投币 1203</span> <span>收藏 5432</span> <span>分享 980</span></div>
<div class="video-desc">{"<br>".join(e(d) for d in desc)}</div>
<div class="tags"><a href="#">舞蹈教学</a> <a href="#">非遗</a> <a href="#">锅庄舞</a></div>
<div class="comment-list"><h3>评论 <span>428</span></h3>
{"".join(f'<div class="reply"><a class="user">{u}</a><p class="text">{e(c)}</p><span class="info">2026-11-0{i + 6} <a href="#">回复</a> 赞 {31 - i * 9}</span></div>' for i, (u, c) in enumerate(comments))}
</div></div>
<div class="right"><div class="up-info"><a href="#">舞蹈小课堂</a><p>粉丝 3.2万 · 专注民族舞蹈教学</p><button>+ 关注</button></div>
<div class="rec-list"><h3>相关推荐</h3><ul>{lis(rec, "/video/")}</ul></div></div>
<div class="footer"><p>本站所有视频均由用户上传，仅代表上传者观点。如发现侵犯您权益的内容，请联系客服处理，我们将在核实后第一时间删除。未经授权，禁止转载、下载或以其他方式传播本站视频。</p>
<p>客服电话：400-000-0000 违法和不良信息举报 © 2026 哔视频 沪ICP备00000007号</p></div>
</body></html>"""
    return page_, desc


# ---------------------------------------------------------------- 15
@page("gallery-terraces")
def _():
    intro = "深秋时节，位于山区的千亩梯田迎来最美观赏期。层层叠叠的梯田与红黄相间的树林交相辉映，吸引众多摄影爱好者前来拍摄。"
    caps = [
        "11月8日，游客在观景台拍摄梯田风光。记者 赵阳 摄",
        "晨雾笼罩下的梯田宛如一幅水墨画。记者 赵阳 摄",
        "村民在梯田间的小路上行走。记者 赵阳 摄",
        "山坡上的乌桕树叶已经变红。记者 赵阳 摄",
        "航拍视角下的梯田层次分明。记者 赵阳 摄",
        "摄影爱好者清晨赶来等待日出。记者 赵阳 摄",
    ]
    slides = "\n".join(
        f'<li class="slide"><img src="/pic/terrace_{i}.jpg" alt=""><div class="pic-note"><span class="num">{i + 1}/6</span><p>{e(c)}</p></div></li>'
        for i, c in enumerate(caps))
    more = ["组图：初雪过后的古村落", "组图：候鸟南迁途经湿地", "组图：丰收的柿子挂满枝头", "组图：城市夜景如星河"]
    page_ = head("组图：金秋时节 梯田层林尽染_图片频道_北川网") + f"""<body>
<div class="nav"><ul>{lis(NAV, "/c/")}</ul></div>
<div class="gallery"><h1>组图：金秋时节 梯田层林尽染</h1>
<div class="g-info">2026-11-09 08:00 来源：北川网 编辑：郑好</div>
<div class="g-intro"><p>{e(intro)}</p></div>
<div class="g-main"><ul class="slides">
{slides}
</ul>
<div class="g-ctrl"><a href="#">上一张</a> <a href="#">下一张</a> <a href="#">查看原图</a> <a href="#">浏览全部</a> <a href="#">自动播放</a></div></div>
<div class="g-more"><h3>更多图集</h3><ul>{lis(more, "/pic/")}</ul></div></div>
<div class="footer">Copyright © 2026 北川网 版权所有 未经授权禁止转载</div>
</body></html>"""
    return page_, [intro]


# ---------------------------------------------------------------- 16
@page("bus-routes-long-legal")
def _():
    body = [
        "记者从市公交集团获悉，为配合地铁三号线开通后的线网优化，市区12路、27路、45路三条公交线路将于12月1日起调整走向。",
        "其中，12路取消火车站至南湖公园段，改为经建设路至地铁南湖站；27路延伸至高新区创业园；45路调整为环线运营，发车间隔由十五分钟缩短至十分钟。",
        "市公交集团提醒，乘客可通过站牌公告或拨打服务热线了解详细信息。",
    ]
    legal = copyright_box("临江新闻网") + [
        "免责声明：本网站所登载的各类信息，仅供参考，不构成任何建议。本网站对信息的准确性、完整性、及时性不作任何保证，用户据此作出的任何决定，风险由用户自行承担。本网站部分内容来源于网络，如涉及侵权，请权利人与本网站联系，本网站将在核实后及时删除。",
        "本网站所载文章、图片、音视频等内容，如需转载，请联系本网站取得书面授权，并在转载时注明作者和出处。未经授权擅自转载、使用的，本网站将依法追究其法律责任。",
    ]
    page_ = head("市区三条公交线路下月起调整走向_临江新闻网") + f"""<body>
<div class="top"><div class="logo">临江新闻网</div><ul>{lis(NAV, "/c/")}</ul></div>
<div class="wrap"><div class="l"><h1>市区三条公交线路下月起调整走向</h1>
<p class="info">2026-11-12 16:20 来源：临江晚报 记者：许诺</p>
<div class="txt">{ps(body)}</div>
<p class="bianji">责任编辑：黄晓</p></div>
<div class="r"><h3>热点推荐</h3><ul>{lis(["临江地铁三号线12月开通", "冬季公交运营时间调整", "这些路段本周施工请绕行"])}</ul></div></div>
<div class="statement"><h4>版权及免责声明</h4>{ps(legal)}</div>
<div class="foot"><p>违法和不良信息举报电话：0000-12345678 举报邮箱：jubao@example.invalid</p>
<p>临江新闻网版权所有 Copyright © 2026 浙ICP备00000008号</p></div>
</body></html>"""
    return page_, body


# ---------------------------------------------------------------- 17
@page("airline-notice-service-box")
def _():
    body = [
        "尊敬的旅客：",
        "根据冬春航季航班计划安排，我公司部分国内航线航班时刻将自10月26日起调整，具体调整信息已在官方网站和手机客户端“航班动态”栏目公布。",
        "已购买相关航班客票的旅客，我公司将通过短信或电话通知。如因航班时刻调整影响您的出行，可办理免费改期或退票手续。",
        "由此给您带来的不便，敬请谅解。",
        "特此公告。",
        "青屿航空股份有限公司",
        "2026年10月12日",
    ]
    faq = [
        ("如何办理退票？", "您可通过官方网站、手机客户端或拨打客服热线办理退票，退票手续费根据客票使用条件收取，退款将原路退回支付账户，一般在七个工作日内到账。"),
        ("托运行李额度是多少？", "国内航线经济舱旅客免费托运行李额度一般为20公斤，公务舱为30公斤，头等舱为40公斤，具体以客票所载为准。"),
        ("如何开具行程单？", "旅客可在航班起飞后七日内通过官方网站或客户端申请电子行程单，也可在机场值机柜台办理。"),
        ("儿童和婴儿如何购票？", "年满两周岁未满十二周岁的儿童可购买儿童票，未满两周岁的婴儿可购买婴儿票，购票时需提供有效身份证件。"),
    ]
    faq_html = "".join(f'<dl><dt>{e(q)}</dt><dd>{e(a)}</dd></dl>' for q, a in faq)
    page_ = head("关于冬春航季航班计划调整的公告-青屿航空") + f"""<body>
<header><a class="logo" href="/">青屿航空</a><nav><a href="#">机票预订</a><a href="#">值机选座</a><a href="#">航班动态</a><a href="#">会员俱乐部</a><a href="#">出行服务</a></nav><a href="#">登录/注册</a></header>
<div class="bread">首页 &gt; 新闻公告 &gt; 服务公告</div>
<div class="content-wrap"><div class="notice-detail"><h2>关于冬春航季航班计划调整的公告</h2><p class="date">发布时间：2026-10-12</p>
<div class="detail-text">{ps(body)}</div>
<div class="back"><a href="/news/">返回列表</a></div></div>
<div class="service"><h3>在线客服</h3><p>客服热线：95000（24小时）</p><p>境外请拨：+86-000-95000</p>
<h3>常见问题</h3>{faq_html}<a href="#">更多问题</a></div></div>
<footer><p>关于我们 | 法律声明 | 隐私政策 | 联系我们 | 网站地图</p><p>版权所有 © 青屿航空股份有限公司 沪ICP备00000009号</p></footer>
</body></html>"""
    return page_, body


# ---------------------------------------------------------------- 18
@page("wechat-style-postman")
def _():
    body = [
        "早上七点，老周已经把当天要送的邮件和包裹分拣好，装上那辆跟了他八年的摩托车。他负责的投递线路全长一百二十多公里，要经过十一个行政村，其中一半是山路。",
        "二十年前刚干这一行的时候，老周骑的是自行车，送的大多是信件和报纸。“那时候一封信走到村里要好几天，村民见了邮递员就像见了亲人。”如今，信件少了，快递包裹越来越多，村里老人网购的药品、年轻人寄回家的年货，都要经他的手。",
        ("h", "路再远也要送到"),
        "山里有几户人家住得特别分散，最远的一户要沿着山路走四十多分钟。有人劝他把包裹放在村委会，让村民自己来取，老周没有同意：“那几户都是老人，腿脚不方便，我多走几步，他们就能少走很多路。”",
        "这些年，老周换了三辆摩托车，跑坏了不知多少双鞋。他说自己最高兴的时刻，是看到老人们拆开子女寄来的包裹时脸上的笑容。",
        ("h", "“只要还跑得动，就一直送下去”"),
        "明年，老周就到退休年龄了。问他有什么打算，他想了想说：“只要身体还跑得动，就再送几年。这条路我熟，换个人来，还得从头认路。”",
    ]
    sec = []
    for i, x in enumerate(body):
        if isinstance(x, tuple):
            sec.append(f'<section style="text-align:center;margin:20px 0"><p><span style="font-size:17px;color:#a0522d"><strong>{e(x[1])}</strong></span></p></section>')
        else:
            sec.append(f'<section style="line-height:1.75em"><p style="letter-spacing:1px"><span style="font-size:15px">{e(x)}</span></p></section>')
        if i == 1:
            sec.append('<section style="text-align:center"><img data-src="/mmbiz/postman1.jpg"><p><span style="font-size:12px;color:#888">图｜老周在送信路上</span></p></section>')
    page_ = head("一位乡村邮递员的二十年") + f"""<body id="activity-detail">
<div class="rich_media"><div class="rich_media_inner"><h1 class="rich_media_title">一位乡村邮递员的二十年</h1>
<div class="rich_media_meta_list"><span class="original">原创</span> <span>李青</span> <a href="#">青山文化</a> <em>2026-11-03 08:00</em> <em>发表于北川</em></div>
<div class="rich_media_content" id="js_content">
<section><p style="text-align:center"><span style="font-size:13px;color:#1e6fff">点击上方蓝字关注我们</span></p></section>
{chr(10).join(sec)}
<section style="text-align:center"><p><span style="color:#999">- END -</span></p></section>
<section><p><span style="font-size:12px;color:#888">文字｜李青　编辑｜小禾　审核｜周然</span></p></section>
<section style="text-align:center"><img data-src="/mmbiz/qrcode.jpg"><p><span style="font-size:13px">长按识别二维码 关注我们</span></p><p><span style="font-size:13px">喜欢就点个“在看”吧</span></p></section>
</div>
<div class="rich_media_tool"><a href="#">阅读原文</a> <span>阅读 2.1万</span> <span>赞 356</span> <span>在看 98</span></div></div>
<div class="related_article"><h3>喜欢此内容的人还喜欢</h3><ul>{lis(["山村小学的最后一位老师", "守林人和他的四十年", "一碗豆花里的乡愁"])}</ul></div></div>
</body></html>"""
    return page_, [x[1] if isinstance(x, tuple) else x for x in body]


# ---------------------------------------------------------------- 19
@page("finance-deposits-disclaimer-inside")
def _():
    body = [
        "最新数据显示，三季度末本外币存款余额同比增长约百分之八，其中住户存款增加较多。业内人士分析，居民储蓄意愿依然较强，一定程度上反映出对未来收入预期的谨慎态度。",
        "与此同时，银行理财产品收益率小幅回落。第三方机构统计，九月份新发固定收益类理财产品的平均业绩比较基准约为百分之二点六，较年初下降约零点三个百分点。",
        "分析人士认为，在存款利率下调、债市波动加大的背景下，理财产品收益率下行是大势所趋。投资者应根据自身风险承受能力合理配置资产，不宜单纯追求高收益。",
    ]
    quotes = [("上证指数", "3245.67", "+0.52%"), ("深证成指", "10218.33", "-0.18%"), ("创业板指", "2051.90", "+0.37%"),
              ("沪深300", "3902.15", "+0.44%")]
    flash = ["09:31 两市开盘涨跌不一，银行板块走强", "09:45 人民币兑美元中间价上调35个基点",
             "10:02 多家银行下调大额存单利率", "10:15 央行开展逆回购操作", "10:30 北向资金净流入超二十亿元",
             "10:48 保险板块午前拉升"]
    page_ = head("三季度居民存款继续增长 理财产品收益率小幅回落_财经_北川财讯") + f"""<body>
<div class="topnav"><a href="/">北川财讯</a><a href="#">股票</a><a href="#">基金</a><a href="#">理财</a><a href="#">银行</a><a href="#">保险</a><a href="#">数据</a></div>
<div class="quote-bar"><table>{"".join(f"<tr><td>{n}</td><td>{v}</td><td>{c}</td></tr>" for n, v, c in quotes)}</table></div>
<div class="main"><div class="article"><h1>三季度居民存款继续增长 理财产品收益率小幅回落</h1>
<div class="meta">2026年11月12日 07:45 北川财讯 作者：钱亮</div>
<div class="article-body" id="ContentBody">
<p class="abstract">【摘要】{e(body[0][:30])}……</p>
{ps(body)}
<p class="risk">风险提示：本文所提及的观点仅代表个人意见，所涉及标的不作推荐，据此买卖，风险自负。</p>
<p class="disclaimer">免责声明：本文内容与数据仅供参考，不构成投资建议，使用前请核实。据此操作，风险自担。</p>
<p class="editor">（责任编辑：DF386）</p>
</div>
<div class="share">分享到：<a href="#">微信</a><a href="#">微博</a></div></div>
<div class="side"><div class="flash"><h3>7×24小时快讯</h3><ul>{lis(flash, "/kx/")}</ul></div>
<div class="app"><p>扫码下载北川财讯APP</p><p>行情快人一步</p></div></div></div>
<div class="footer"><p>郑重声明：北川财讯发布此信息的目的在于传播更多信息，与本站立场无关。北川财讯不保证该信息（包括但不限于文字、数据及图表）全部或者部分内容的准确性、真实性、完整性、有效性、及时性、原创性等。相关信息并未经过本网站证实，不对您构成任何投资建议，据此操作，风险自担。</p>
<p>增值电信业务经营许可证：沪B2-00000000 © 2026 北川财讯</p></div>
</body></html>"""
    return page_, body


# ---------------------------------------------------------------- 20
@page("marathon-inline-related")
def _():
    body = [
        "2026北川城市马拉松将于本周日上午七点半鸣枪起跑，全程、半程和健康跑三个项目共有三万名跑者参赛，规模为历届之最。",
        "今年的赛道在去年基础上进行了优化，起点设在市民中心广场，途经滨江路、老城区和大学城，终点设在奥体中心。组委会沿途设置了二十个补给站和十五个医疗点，并安排了三百名医护志愿者。",
        "受比赛影响，周日早上六点至下午一点，赛道沿线道路将分段实施交通管制，部分公交线路临时绕行。交警部门建议市民提前规划出行路线，尽量乘坐地铁出行。",
        "组委会提醒参赛选手，赛前一晚保证充足睡眠，比赛中量力而行，如感身体不适应立即停止比赛并向医疗点求助。",
    ]
    inline = ('<div class="related-inline"><b>相关新闻：</b><ul><li><a href="/a/1">马拉松报名人数创新高，中签率不足三成</a></li>'
              '<li><a href="/a/2">赛道公布！这些路段周日将交通管制</a></li><li><a href="/a/3">跑马前必看：这份补给攻略请收好</a></li></ul></div>')
    page_ = head("城市马拉松周日开跑 三万名跑者将参赛-体育-北川网") + f"""<body>
<div class="nav"><ul>{lis(NAV, "/c/")}</ul></div>
<div class="article"><h1>城市马拉松周日开跑 三万名跑者将参赛</h1>
<div class="source">2026-11-13 11:20 来源：北川网 记者：江涛</div>
<div class="content">
<p>{e(body[0])}</p>
<p>{e(body[1])}</p>
{inline}
<p>{e(body[2])}</p>
<p>{e(body[3])}</p>
<p class="zt"><a href="/zt/marathon/">点击进入2026北川马拉松专题&gt;&gt;</a></p>
</div>
<div class="prev-next"><p>上一篇：<a href="#">全民健身公园本月开放</a></p><p>下一篇：<a href="#">市青少年足球联赛落幕</a></p></div></div>
<div class="side"><h3>体育热点</h3><ul>{lis(["北川队主场险胜 排名升至第三", "冬泳爱好者迎来最佳季节", "市运会将于明年五月举行"])}</ul></div>
<div class="footer">Copyright © 2026 北川网 版权所有</div>
</body></html>"""
    return page_, body


# ---------------------------------------------------------------- 21
@page("oped-byline-job-title")
def _():
    body = [
        "近年来，不少城市提出建设“一刻钟便民生活圈”，让居民步行十五分钟左右就能满足日常购物、餐饮、家政、养老等基本生活需求。这一理念顺应了城市发展从重“量”到重“质”的转变，受到群众普遍欢迎。",
        "但也要看到，一些地方在推进过程中存在重建设、轻运营的问题。有的社区服务中心建成后使用率不高，有的便民网点业态单一，难以满足老年人、上班族等不同群体的差异化需求。",
        "建设便民生活圈，关键在于“便民”二字。一方面，要在规划阶段充分听取居民意见，根据社区人口结构和消费习惯确定业态布局；另一方面，要建立长效运营机制，通过政策扶持和市场化运作相结合，让网点能够持续经营下去。",
        "此外，还应注重数字化手段的运用，把线上服务和线下网点结合起来，同时兼顾不会使用智能手机的老年人，保留必要的线下服务渠道。",
        "便民生活圈建得好不好，最终要由群众来评判。只有把群众的需求放在首位，才能让这项民生工程真正落地见效。",
    ]
    page_ = head("让“一刻钟便民生活圈”真正便民 - 评论 - 北川日报") + f"""<body>
<div class="nav"><ul>{lis(["首页", "时政", "评论", "理论", "社会", "文化"], "/c/")}</ul></div>
<div class="pl-article"><div class="col-name">北川时评</div><h1>让“一刻钟便民生活圈”真正便民</h1>
<p class="author">作者：陈明远（北川大学公共管理学院副教授）</p>
<p class="from">来源：北川日报　2026年11月14日</p>
<div class="text">{ps(body)}
<p class="note">（本文仅代表作者个人观点）</p></div>
<div class="more"><h3>更多评论</h3><ul>{lis(["老旧小区改造要多听居民意见", "让“银发族”跟上数字时代", "基层减负要减到实处"])}</ul></div></div>
<div class="footer"><p>本网站所刊登的北川日报各种新闻﹑信息和各种专题专栏资料，均为北川日报版权所有，未经协议授权，禁止下载使用。</p>
<p>北川日报社 版权所有 © 2026 冀ICP备00000010号</p></div>
</body></html>"""
    return page_, body


# ---------------------------------------------------------------- 22
@page("health-winter-heart-lists")
def _():
    items = ["胸口闷痛，持续几分钟不缓解；", "突然一侧肢体麻木无力，或者口角歪斜；", "说话不清楚，或者听不懂别人说话；",
             "突发剧烈头痛、头晕，伴有恶心呕吐。"]
    blocks = [
        ("p", "冬季气温低、昼夜温差大，是心脑血管疾病的高发季节。北川市第一人民医院心内科主任医师刘建华提醒，有高血压、糖尿病、高血脂等基础疾病的人群，尤其要做好防护。"),
        ("h", "注意保暖，避免骤冷刺激"),
        ("p", "寒冷会使血管收缩、血压升高，增加心脏负担。外出时要戴好帽子、围巾和手套，早晨起床不要太急，可以先在床上活动一下手脚再起身。"),
        ("h", "这些信号要警惕"),
        ("p", "出现以下情况时，应及时就医："),
        ("ul", items),
        ("h", "规律用药，定期监测"),
        ("p", "患有慢性病的人群要遵医嘱按时服药，不要自行停药或者减量。家中最好备一台血压计，每天定时测量并记录，复诊时带给医生参考。"),
        ("p", "刘建华表示，只要做好日常预防，多数心脑血管意外是可以避免的。"),
    ]
    out, expected = [], []
    for kind, x in blocks:
        if kind == "ul":
            out.append("<ul>" + "".join(f"<li>{e(i)}</li>" for i in x) + "</ul>")
            expected += x
        else:
            out.append(f"<h3>{e(x)}</h3>" if kind == "h" else f"<p>{e(x)}</p>")
            expected.append(x)
    page_ = head("冬季如何预防心脑血管疾病？医生给出这些建议_健康频道") + f"""<body>
<div class="nav"><a href="/">健康频道</a> <a href="#">疾病</a> <a href="#">养生</a> <a href="#">母婴</a> <a href="#">问医生</a></div>
<article class="post"><h1>冬季如何预防心脑血管疾病？医生给出这些建议</h1>
<div class="post-meta">2026-11-15 · 健康频道</div>
<div class="reviewer">本文由北川市第一人民医院心内科主任医师刘建华审核</div>
<div class="post-content">{"".join(out)}</div>
<p class="statement">声明：本文内容仅供健康科普参考，不能代替专业医疗建议。如有不适，请及时前往正规医疗机构就诊。</p></article>
<aside><div class="ask"><p>下载健康APP，三甲医院专家在线问诊</p><a href="#">立即咨询</a></div>
<h3>热门科普</h3><ul>{lis(["血压多少算高？最新标准来了", "吃完饭马上散步好不好", "冬天洗澡水温多少合适", "血脂高要不要吃药"])}</ul></aside>
<footer>© 2026 健康频道 版权所有 互联网药品信息服务资格证书 (京)-非经营性-2026-0000</footer>
</body></html>"""
    return page_, expected


# ---------------------------------------------------------------- 23
@page("court-open-day-site-statement")
def _():
    body = [
        "为进一步深化司法公开，增进社会各界对法院工作的了解，本院定于2026年12月10日上午举办“法院开放日”活动，现将有关事项公告如下：",
        "一、活动内容：参观诉讼服务中心、审判法庭和院史陈列室，旁听一起民事案件庭审，与法官座谈交流。",
        "二、报名方式：有意参加的市民请于12月5日前通过本院官方网站或拨打报名电话进行登记，名额六十个，额满为止。",
        "三、注意事项：参加人员须携带本人身份证件，按时到达，遵守法庭纪律。",
        "特此公告。",
        "北川市东城区人民法院",
        "2026年11月20日",
    ]
    statement = [
        "网站声明",
        "一、本网站是北川市东城区人民法院的官方网站，所发布的信息均为公开信息。本网站发布的裁判文书、审判流程等信息，仅供社会公众查阅，不具有法律效力，以法院正式送达的法律文书为准。",
        "二、本网站所刊登的各类信息的版权归本院所有。未经本院书面许可，任何单位和个人不得复制、转载、摘编或以其他方式使用本网站的内容；经许可使用的，应当注明出处。",
        "三、本网站对第三方网站的链接仅为方便用户查阅，不代表本院对该网站内容的认可，本院不对该网站的内容承担任何责任。",
        "四、用户在本网站发表的言论，不得违反国家法律法规，不得侵犯他人合法权益，由此产生的一切后果由发表者本人承担。",
    ]
    page_ = head("关于开展“法院开放日”活动的公告-北川市东城区人民法院") + f"""<body>
<div class="banner"><img src="/img/court.png" alt="北川市东城区人民法院"></div>
<div class="menu">{" ".join(f'<a href="#">{m}</a>' for m in ["首页", "法院概况", "审判执行", "诉讼服务", "司法公开", "法院文化", "网上信访"])}</div>
<div class="con"><div class="bt">关于开展“法院开放日”活动的公告</div>
<div class="sj">发布时间：2026-11-20　浏览：1186次</div>
<div class="nr">{ps(body)}</div></div>
<div class="sm">{ps(statement)}</div>
<div class="foot"><p>诉讼服务热线：12368　工作时间：周一至周五 8:30-12:00 14:30-17:30</p>
<p>地址：北川市东城区法院路1号 版权所有：北川市东城区人民法院</p></div>
</body></html>"""
    return page_, body


# ---------------------------------------------------------------- 24
@page("realestate-inline-ad")
def _():
    body = [
        "市住建部门网签数据显示，十月份全市新建商品住宅成交约六千二百套，环比增长百分之十八，结束了连续三个月的下滑。",
        "从成交结构看，一百二十平方米以上的改善型产品成交占比达到四成，比上月提高六个百分点。业内人士认为，近期出台的购房支持政策降低了换房成本，释放了一部分改善型需求。",
        "二手房市场方面，十月份成交量与上月基本持平，挂牌价格仍在小幅调整。有中介门店负责人表示，买卖双方议价空间有所扩大，看房量较上月有所增加。",
        "分析人士指出，年底前房企推盘节奏加快，预计十一月、十二月市场成交将保持平稳，但整体回暖仍需时间。",
    ]
    ad = ('<div class="ad-inline"><span class="ad-tag">广告</span><p>城东·悦澜府 130-180㎡臻品洋房 火热认筹中 '
          '<a href="#">【点击查看楼盘详情】</a></p><p>免费咨询热线：400-000-1234</p></div>')
    page_ = head("十月新房成交量环比回升 改善型需求成主力-北川房产网") + f"""<body>
<div class="nav"><a href="/">北川房产网</a> <a href="#">新房</a> <a href="#">二手房</a> <a href="#">租房</a> <a href="#">房价</a> <a href="#">资讯</a> <a href="#">家居</a></div>
<div class="news-detail"><h1>十月新房成交量环比回升 改善型需求成主力</h1>
<div class="info">2026-11-16 09:30 北川房产网 小编：阿房</div>
<div class="news-body"><p>{e(body[0])}</p><p>{e(body[1])}</p>{ad}<p>{e(body[2])}</p><p>{e(body[3])}</p>
<div class="app-guide"><p>扫码下载北川房产APP，查看更多房源</p><p>真房源 · 新楼盘 · 一手资讯</p></div></div>
<div class="tags"><a href="#">新房</a> <a href="#">成交量</a></div></div>
<div class="side"><h3>热门楼盘</h3><ul>{lis(["悦澜府 均价18000元/㎡", "翠湖湾 均价15500元/㎡", "云樾天著 均价21000元/㎡", "金地时代 均价13800元/㎡"])}</ul>
<h3>房价走势</h3><p>十月均价 16234元/㎡ 环比 -0.3%</p></div>
<div class="footer"><p>免责声明：本站所有楼盘及房源信息仅供参考，不构成要约。具体以开发商或房源发布方公示为准。购房有风险，请谨慎决策。</p>
<p>© 2026 北川房产网 客服热线：400-000-1234 冀ICP备00000011号</p></div>
</body></html>"""
    return page_, body


# ---------------------------------------------------------------- 25
@page("tech-blog-rename-photos")
def _():
    code = '''import os
from datetime import datetime

for name in os.listdir("photos"):
    path = os.path.join("photos", name)
    stamp = datetime.fromtimestamp(os.path.getmtime(path))
    new_name = stamp.strftime("%Y%m%d_%H%M%S") + os.path.splitext(name)[1]
    os.rename(path, os.path.join("photos", new_name))'''
    before = [
        "手机里的照片导出到电脑后，文件名往往是一串没有规律的数字，整理起来很不方便。这篇文章记录一下我用 Python 按拍摄日期批量重命名照片的做法。",
        "思路很简单：读取每张照片的拍摄时间，然后按“年月日_时分秒”的格式重新命名。如果照片没有拍摄时间信息，就退而使用文件的修改时间。",
        "核心代码如下：",
    ]
    after = [
        "需要注意的是，如果两张照片的拍摄时间完全相同，重命名时会发生冲突，可以在文件名后面加一个序号来区分。",
        "另外，建议先在复制出来的文件夹里试运行，确认结果没问题后再处理原始照片。",
    ]
    recs = [
        ("Python 批量修改文件名的五种方法", "在日常工作中，我们经常需要批量修改文件名，本文介绍五种常用方法，包括使用 os 模块、pathlib 模块以及正则表达式等，附完整示例代码。"),
        ("读取照片 EXIF 信息的完整教程", "EXIF 信息记录了照片的拍摄时间、相机型号、光圈快门等参数。本文介绍如何使用 Python 读取和修改照片的 EXIF 信息，适合初学者参考。"),
        ("用 Python 自动整理下载文件夹", "下载文件夹总是乱糟糟的？本文教你写一个小脚本，按文件类型自动归类到不同的文件夹，每天定时运行，从此告别杂乱。"),
    ]
    rec_html = "".join(f'<div class="rec-item"><h4><a href="#">{e(t)}</a></h4><p class="desc">{e(d)}</p></div>' for t, d in recs)
    page_ = head("用 Python 批量重命名照片文件_代码笔记") + f"""<body>
<div class="toolbar"><a href="/">代码笔记</a><a href="#">博客</a><a href="#">问答</a><a href="#">下载</a><input placeholder="搜索"><a href="#">登录</a></div>
<main><div class="blog-content-box"><h1 id="articleContentId">用 Python 批量重命名照片文件</h1>
<div class="article-info-box"><span class="time">于 2026-11-02 22:10:31 发布</span> <span class="read-count">阅读量1.2k</span> <a>收藏 23</a> <a>点赞数 8</a>
<div class="tags-box">文章标签：<a href="#">python</a> <a href="#">自动化</a></div>
<div class="copyright">版权声明：本文为博主原创文章，遵循 CC 4.0 BY-SA 版权协议，转载请附上原文出处链接和本声明。</div></div>
<article class="baidu_pl"><div id="article_content" class="article_content">
{ps(before)}
<pre><code class="language-python">{e(code)}</code></pre>
{ps(after)}
</div></article>
<div class="more-toolbox"><a href="#">点赞</a> <a href="#">踩</a> <a href="#">收藏</a> <a href="#">觉得还不错? 一键收藏</a> <a href="#">评论</a> <a href="#">分享</a></div>
<div class="comment-box"><h3>评论 2</h3><ul><li><b>小鱼</b><p>正好需要，感谢分享！</p></li><li><b>autumn_99</b><p>建议用 pathlib，写起来更简洁。</p></li></ul></div>
<div class="recommend-box"><h3>相关推荐</h3>{rec_html}</div></div>
<aside><div class="profile"><b>山间码农</b><p>原创 86 周排名 1万+ 粉丝 312</p><a>关注</a></div>
<div class="hot"><h3>热门文章</h3><ul>{lis(["Linux 常用命令速查", "Git 撤销提交的几种方式", "正则表达式入门"])}</ul></div></aside></main>
<footer>关于我们 招贤纳士 商务合作 寻求报道 客服 工作时间 8:30-22:00 ©2026 代码笔记</footer>
</body></html>"""
    return page_, before + [code] + after


# ---------------------------------------------------------------- 26
@page("interview-papercut-strong-qa")
def _():
    intro = "剪纸是流传千年的民间艺术。近日，记者专访了省级非物质文化遗产项目剪纸代表性传承人何秀兰，听她讲述与剪纸相伴的四十年。"
    qa = [
        ("记者：", "您是怎么开始学剪纸的？"),
        ("何秀兰：", "我小时候家里每逢过年都要贴窗花，都是奶奶剪的。我就在旁边看，看多了自己也拿剪刀比画，奶奶见我喜欢，就一点一点教我。"),
        ("记者：", "现在年轻人对剪纸感兴趣吗？"),
        ("何秀兰：", "比我想象的要多。这几年我在学校和社区开了不少公益课，很多孩子第一次剪出一个完整的图案，都特别兴奋。也有年轻人找我合作，把剪纸图案用到文创产品上。"),
        ("记者：", "您觉得传统手艺要怎样才能传下去？"),
        ("何秀兰：", "老手艺不能只放在博物馆里，要和现在的生活结合起来。题材可以新一些，用途可以多一些，但基本的刀法和讲究不能丢。"),
    ]
    qa_html = "\n".join(f"<p><strong>{e(s)}</strong>{e(t)}</p>" for s, t in qa)
    page_ = head("专访非遗剪纸传承人：让老手艺走进年轻人的生活_文化_北川网") + f"""<body>
<div class="nav"><ul>{lis(NAV, "/c/")}</ul></div>
<div class="article"><h1>专访非遗剪纸传承人：让老手艺走进年轻人的生活</h1>
<div class="source">2026-11-17 15:00 来源：北川网</div>
<div class="credits">策划：王磊　记者：林晓　摄影：赵阳</div>
<div class="share">分享到：<a href="#">微信</a> <a href="#">微博</a> <a href="#">复制链接</a></div>
<div class="content"><p>{e(intro)}</p>
{qa_html}</div>
<div class="past"><h3>往期回顾</h3><ul>{lis(["专访竹编艺人：一根竹子的一百种可能", "专访面塑传承人：指尖上的年味", "专访老木匠：榫卯里的匠心"])}</ul></div></div>
<div class="footer">Copyright © 2026 北川网 版权所有</div>
</body></html>"""
    return page_, [intro] + [s + t for s, t in qa]


# ---------------------------------------------------------------- 27
@page("forum-clock-thread-gbk", "gbk")
def _():
    op = [
        "家里有一台老式座钟，是我爷爷年轻时候买的，算下来快五十年了。前几年一直走得挺准，每天上一次弦就行。",
        "上个月搬家以后，这钟就不走了。上满弦以后钟摆能摆几下，然后慢慢就停了。我检查了一下，钟摆没有碰到外壳，钟也放平了。",
        "请问各位这是什么原因？是不是搬家的时候磕碰到哪里了？自己能修吗，还是得拿到钟表店去？先谢过大家了！",
    ]
    replies = [
        ("钟表匠老刘", "2#", "座钟搬动后最常见的是摆不正，也就是“走时不匀”。你听一下嘀嗒声是不是一长一短，如果是，轻轻调整一下钟的底座或者拨一下擒纵叉，让声音均匀就行。"),
        ("时光机", "3#", "楼上说得对，先调声音。不行的话再拿去店里洗油，五十年的钟也该保养了。"),
        ("路过的", "4#", "顶一下，我家也有一个类似的。"),
    ]

    def post(user, floor, paras, sig):
        return f"""<table class="plhin" cellspacing="0" cellpadding="0"><tr>
<td class="pls" rowspan="2"><div class="pi"><a class="xw1" href="#">{user}</a></div><dl><dt>帖子</dt><dd>{len(user) * 37}</dd><dt>积分</dt><dd>{len(user) * 211}</dd><dt>注册时间</dt><dd>2015-3-8</dd></dl></td>
<td class="plc"><div class="pi"><strong><a href="#">{floor}</a></strong><em>发表于 2026-11-0{2 if floor == "楼主" else 3} 21:14</em> | <a href="#">只看该作者</a></div>
<div class="pct"><div class="t_fsz"><table cellspacing="0" cellpadding="0"><tr><td class="t_f">
{"<br />".join(e(p) + "<br />" for p in paras)}
</td></tr></table></div></div>
<div class="sign">{sig}</div></td></tr>
<tr><td class="plc plm"><div class="po"><a href="#">回复</a> <a href="#">引用</a> <a href="#">举报</a> <a href="#">TOP</a></div></td></tr></table>"""
    posts = post("老街坊", "楼主", op, "生活不止眼前的苟且") + "".join(post(u, f, [t], "") for u, f, t in replies)
    page_ = f"""<!DOCTYPE html>
<html><head><meta http-equiv="Content-Type" content="text/html; charset=gbk" />
<title>[求助] 家里的老式座钟不走了，有懂行的朋友吗？ - 生活杂谈 - 北川论坛</title></head>
<body>
<div id="hd"><a href="/">北川论坛</a> <a href="#">门户</a> <a href="#">论坛</a> <a href="#">群组</a> <a href="#">排行榜</a> <a href="#">登录</a> | <a href="#">立即注册</a></div>
<div id="pt"><a href="/">北川论坛</a> &rsaquo; <a href="#">生活</a> &rsaquo; <a href="#">生活杂谈</a> &rsaquo; 查看内容</div>
<div id="ct"><div class="pgs"><a href="#">返回列表</a> <a href="#">发新帖</a> <a href="#">回复</a></div>
<div id="postlist"><table><tr><td class="pls"><span>查看: 1286</span> | <span>回复: 3</span></td>
<td class="plc"><h1><a href="#">[求助]</a> <span id="thread_subject">家里的老式座钟不走了，有懂行的朋友吗？</span></h1></td></tr></table>
{posts}
</div>
<div id="f_pst"><h3>快速回复主题</h3><textarea></textarea><p>您需要登录后才可以回帖 <a href="#">登录</a> | <a href="#">立即注册</a></p><button>发表回复</button></div>
<div class="rules"><h3>本版积分规则</h3></div></div>
<div id="ft"><p>© 2001-2026 北川论坛 <a href="#">手机版</a> | <a href="#">小黑屋</a> | <a href="#">Archiver</a> 冀ICP备00000012号</p><p>GMT+8, 2026-11-18 10:21</p></div>
</body></html>"""
    return page_, op


# ---------------------------------------------------------------- 28
@page("flash-expressway-short")
def _():
    body = ["记者从省交通运输厅获悉，北川至临江高速公路今天上午十时正式通车。这条高速全长八十六公里，设计时速一百公里，通车后两地间行车时间将由两个半小时缩短至一小时左右。"]
    flash = [
        ("11:42", "【省气象台发布大风蓝色预警】预计今天夜间到明天白天，我省北部将出现六级以上大风，请注意防范。"),
        ("11:30", "【全省今年新增城镇就业超六十万人】省人社厅消息，今年前十个月全省城镇新增就业六十二万人。"),
        ("11:05", "【北川机场冬季航班增至每周三百班】新航季新开通至三亚、昆明等地航线。"),
        ("10:48", "【市区新增三处公共停车场】共提供停车位八百余个，本周起试运营。"),
        ("10:20", "【全省中小学寒假时间公布】中小学寒假将于一月二十日开始，为期四周。"),
        ("09:55", "【省博物馆推出冬季夜场】每周五、周六开放至晚上九点。"),
    ]
    items = "".join(f'<li><span class="t">{t}</span><p>{e(x)}</p></li>' for t, x in flash)
    page_ = head("快讯：北川至临江高速公路今日通车_北川新闻网") + f"""<body>
<div class="nav"><ul>{lis(NAV, "/c/")}</ul></div>
<div class="main"><div class="art"><h1>快讯：北川至临江高速公路今日通车</h1>
<div class="meta">2026-11-18 10:05 来源：北川新闻网</div>
<div class="art-con">{ps(body)}</div>
<p class="bj">【编辑：刘一】</p></div>
<div class="kuaixun"><h3>滚动快讯</h3><ul>{items}</ul><a href="#">查看更多快讯</a></div></div>
<div class="footer"><p>{e(copyright_box("北川新闻网")[0])}</p><p>© 2026 北川新闻网 冀ICP备00000013号</p></div>
</body></html>"""
    return page_, body


# ---------------------------------------------------------------- 29
@page("html5-library-article-comments")
def _():
    body = [
        "从本月起，南城街道社区图书馆将开放时间延长至每晚九点半，周末和节假日照常开放。消息一出，不少居民下班后专门来这里看书。",
        "图书馆现有藏书两万余册，设有少儿阅读区、老年阅览区和自习区。为了满足居民需求，图书馆还与市图书馆实现了通借通还，居民可以在社区借阅市图书馆的图书。",
        "“以前下班回家就是刷手机，现在每周来三四次，一待就是一两个小时。”在附近公司上班的小刘说。",
        "街道负责人表示，下一步将根据居民的借阅数据调整图书采购，并定期举办读书分享会和亲子阅读活动。",
    ]
    comments = [
        ("书虫一枚", "太好了！之前一直觉得社区图书馆关门太早，下班赶过去刚好关门。现在延长到九点半，终于可以安心看书了。希望自习区的座位能再多一些，周末经常满座，有时候要等很久才有位置。"),
        ("南城居民老王", "带孙子去过几次，少儿阅读区布置得很温馨，孩子很喜欢。建议多举办一些适合小朋友的活动，比如讲故事、做手工之类的，寓教于乐。"),
        ("匿名", "通借通还很方便，点赞。"),
    ]
    com = "\n".join(f'<article class="comment"><header><b>{u}</b> <time>2026-11-1{i + 1}</time></header><p>{e(c)}</p><footer><a href="#">回复</a> <a href="#">赞</a></footer></article>'
                    for i, (u, c) in enumerate(comments))
    page_ = head("社区图书馆延长开放时间 夜读成为新风尚 | 南城生活") + f"""<body>
<header class="site"><a href="/">南城生活</a><nav><a href="#">资讯</a><a href="#">活动</a><a href="#">便民</a><a href="#">关于</a></nav></header>
<main><article class="post"><header><h1>社区图书馆延长开放时间 夜读成为新风尚</h1><p class="byline">文 / 南城生活编辑部 · <time>2026-11-10</time></p></header>
<div class="entry">{ps(body)}</div>
<footer class="post-footer"><p>标签：<a href="#">图书馆</a> <a href="#">阅读</a></p><p>分享：<a href="#">微信</a> <a href="#">微博</a></p></footer></article>
<section class="comments"><h2>3 条评论</h2>
{com}
<form><textarea placeholder="写下你的评论"></textarea><button>提交</button></form></section></main>
<aside><section><h2>最新文章</h2><ul>{lis(["南城菜市场改造完工", "社区食堂推出老年餐", "周末亲子市集开张"])}</ul></section></aside>
<footer class="site-footer"><p>© 2026 南城生活 · 由社区志愿者维护</p></footer>
</body></html>"""
    return page_, body


# ---------------------------------------------------------------- 30
@page("magazine-coffee-county-figures")
def _():
    blocks = [
        ("p", "在很多人的印象里，咖啡是大城市的生活方式。但在西南山区的临水县，过去三年里开出了四十多家咖啡馆，县城主街上几乎每隔两三百米就有一家。"),
        ("p", "这场“咖啡实验”的起点，是当地的咖啡种植。临水县海拔在一千米到一千六百米之间，气候温和，雨量充沛，二十多年前就有农户开始试种咖啡。但长期以来，当地咖啡豆大多作为原料低价出售，农户收益有限。"),
        ("h", "从卖豆子到卖一杯咖啡"),
        ("p", "转折发生在三年前。几位在外地工作的年轻人回到家乡，租下老街上的旧房子，开起了第一家精品咖啡馆，使用的全部是本地种植、本地烘焙的咖啡豆。"),
        ("f", "临水县老街上的一家咖啡馆。本刊记者 周原 摄"),
        ("p", "“一开始大家都不看好，觉得县城里谁会花二三十块钱喝一杯咖啡。”咖啡馆主理人杨帆说，没想到开业后生意不错，周末还经常有周边城市的游客专程赶来。"),
        ("p", "此后，越来越多的咖啡馆在县城开张。县里也看到了机会，出台政策支持咖啡种植提质和品牌建设，并举办了两届咖啡文化节。"),
        ("h", "热闹之后的冷思考"),
        ("p", "咖啡馆多了，竞争也变得激烈。今年以来，已有几家店铺因经营不善关门。业内人士提醒，县城的消费人群有限，单靠咖啡馆数量的增长难以持续，关键在于提升品质、形成特色。"),
        ("f", "咖啡农在采摘成熟的咖啡果。本刊记者 周原 摄"),
        ("p", "在杨帆看来，咖啡馆只是一个窗口，更重要的是让种植咖啡的农户真正受益。“只有豆子卖得好，这件事才能一直做下去。”"),
    ]
    out = []
    for kind, x in blocks:
        if kind == "f":
            out.append(f'<figure><img src="/img/coffee.jpg" alt=""><figcaption>{e(x)}</figcaption></figure>')
        elif kind == "h":
            out.append(f"<h2>{e(x)}</h2>")
        else:
            out.append(f"<p>{e(x)}</p>")
    toc = ["封面故事｜县城里的新消费", "一座县城的“咖啡实验”", "返乡青年的选择", "专栏｜小城大事", "读者来信"]
    page_ = head("一座县城的“咖啡实验” - 北川周刊") + f"""<body>
<header><a href="/">北川周刊</a><nav><a href="#">本期</a><a href="#">往期</a><a href="#">专栏</a><a href="#">订阅本刊</a></nav></header>
<div class="layout"><article><p class="kicker">封面故事</p><h1>一座县城的“咖啡实验”</h1>
<p class="deck-author">文｜本刊记者 周原</p>
<div class="story">{"".join(out)}</div>
<p class="issue">刊于《北川周刊》2026年第44期</p></article>
<aside class="toc"><h3>本期目录</h3><ul>{lis(toc, "/issue/44/")}</ul>
<div class="subscribe"><p>订阅本刊</p><p>全年52期 ¥360　半年26期 ¥190</p><a href="#">立即订阅</a></div></aside></div>
<footer><p>北川周刊 版权所有 未经许可不得转载 © 2026</p></footer>
</body></html>"""
    return page_, [x for k, x in blocks if k != "f"]


# ---------------------------------------------------------------- 31
@page("tw-blog-radish-omelette-big5", "big5")
def _():
    body = [
        "小時候最喜歡的一道菜，就是阿嬤做的菜脯蛋。每次放學回家，只要聞到廚房飄出來的香味，就知道今天晚餐有好料。",
        "菜脯蛋的做法其實很簡單。先把菜脯切碎，用清水泡一下去掉多餘的鹹味，再放進鍋裡用小火炒香。接著把蛋打散，加入炒好的菜脯拌勻。",
        "熱鍋多放一點油，倒入蛋液以後不要急著翻動，等底部煎到金黃再翻面。阿嬤說，火候是這道菜最重要的地方，火太大容易焦，火太小又不夠香。",
        "現在阿嬤年紀大了，很少下廚。我照著她教的方法做了好幾次，總覺得少了一點什麼，也許少的就是那份等待放學回家的心情吧。",
    ]
    text = "\n".join(f"<div>{e(p)}</div><div><br /></div>" for p in body)
    page_ = f"""<!DOCTYPE html>
<html><head><meta http-equiv="Content-Type" content="text/html; charset=big5">
<title>阿嬤的菜脯蛋 | 小廚房的日常</title></head>
<body>
<div class="header"><h1><a href="/">小廚房的日常</a></h1><p>記錄每天的家常菜</p></div>
<div class="main"><div class="post"><h2 class="date-header"><span>2026年11月9日 星期一</span></h2>
<h3 class="post-title">阿嬤的菜脯蛋</h3>
<div class="post-body entry-content">
{text}
</div>
<div class="post-footer"><span>張貼者：小廚娘</span> <span>於 下午3:12</span> <a href="#">5 則留言</a> <span>標籤： <a href="#">家常菜</a>, <a href="#">回憶</a></span>
<div class="share"><a href="#">以電子郵件傳送這篇文章</a> <a href="#">BlogThis!</a> <a href="#">分享至 Facebook</a></div></div></div>
<div class="comments"><h4>5 則留言：</h4>
<dl><dt>阿美 說：</dt><dd>看了好想吃！我阿嬤也會做，每次都配一大碗白飯。</dd><dt>小廚娘 說：</dt><dd>對呀，配稀飯也很棒～</dd></dl>
<p><a href="#">張貼留言</a></p></div>
<div class="blog-pager"><a href="#">較新的文章</a> <a href="#">首頁</a> <a href="#">較舊的文章</a></div>
<div class="feed">訂閱： <a href="#">張貼留言 (Atom)</a></div></div>
<div class="sidebar"><h2>關於我</h2><p>小廚娘 住在台南的上班族，週末喜歡下廚。</p><a href="#">檢視我的完整簡介</a>
<h2>熱門文章</h2><ul>{lis(["三杯雞的家常做法", "第一次做鳳梨酥就上手", "冬天來一鍋薑母鴨"])}</ul>
<h2>網誌存檔</h2><ul><li>► 2026 (42)</li><li>► 2025 (57)</li></ul></div></div>
<div class="footer">「簡易」主題. 技術提供：部落格平台</div>
</body></html>"""
    return page_, body


# ---------------------------------------------------------------- 32
@page("gov-policy-interpretation")
def _():
    blocks = [
        ("h", "一、出台背景"),
        ("p", "随着人口老龄化程度不断加深，全市老年人的养老服务需求日益增长。为进一步完善养老服务补贴制度，减轻困难老年人家庭负担，市民政局会同市财政局制定了《北川市养老服务补贴办法》。"),
        ("h", "二、补贴对象"),
        ("p", "本市户籍、年满六十周岁，且属于最低生活保障家庭、特困供养人员或经评估为失能、半失能的老年人，可以申请养老服务补贴。"),
        ("h", "三、补贴标准"),
        ("p", "根据老年人的失能等级和家庭经济状况，补贴标准分为每人每月二百元、四百元和六百元三档，主要用于购买居家上门、社区日间照料和机构养老等服务。"),
        ("h", "四、申请流程"),
        ("p", "符合条件的老年人或其家属可向户籍所在地社区居委会提出申请，经街道审核、区民政部门审批后，从次月起发放补贴。"),
    ]
    out = "\n".join(f'<p style="text-indent:2em"><strong>{e(x)}</strong></p>' if k == "h" else f'<p style="text-indent:2em">{e(x)}</p>' for k, x in blocks)
    page_ = head("《北川市养老服务补贴办法》政策解读_北川市民政局") + f"""<body>
<div class="header"><img src="/images/logo.png" alt="北川市民政局"><div class="search"><input><button>搜索</button></div></div>
<div class="nav">{" ".join(f'<a href="#">{m}</a>' for m in ["首页", "机构概况", "政务公开", "政策文件", "政策解读", "办事服务", "互动交流"])}</div>
<div class="location">当前位置：<a href="/">首页</a> &gt; <a href="#">政策解读</a></div>
<div class="article"><h1>《北川市养老服务补贴办法》政策解读</h1>
<div class="info"><span>发布时间：2026-11-19 16:30</span> <span>来源：市民政局</span> <span>【字体：<a href="#">大</a> <a href="#">中</a> <a href="#">小</a>】</span></div>
<div class="TRS_Editor">{out}</div>
<div class="file"><p>解读文件：<a href="#">北川市养老服务补贴办法</a></p></div>
<div class="fx"><span>分享到：</span><a href="#">微信</a><a href="#">微博</a></div>
<div class="btns"><a href="javascript:window.print()">【打印】</a><a href="javascript:window.close()">【关闭】</a></div>
<div class="ewm"><img src="/qr.png"><p>扫一扫在手机打开当前页</p></div>
<div class="xg"><h3>相关链接</h3><ul>{lis(["关于开展养老服务补贴申领工作的通知", "北川市养老机构名录", "居家养老服务热线一览"])}</ul></div></div>
<div class="footer"><p><a href="#">网站地图</a> | <a href="#">联系我们</a> | <a href="#">隐私声明</a></p>
<p>主办单位：北川市民政局　地址：北川市政务中心B座　联系电话：0317-0000002</p>
<p>网站标识码：1300000003　冀ICP备00000014号　冀公网安备 13000000000003号</p></div>
</body></html>"""
    return page_, [x for _, x in blocks]


# ---------------------------------------------------------------- 33
@page("cold-wave-reprint-gbk", "gbk")
def _():
    body = [
        "据中央气象台消息，今冬首场寒潮将于本周三起自西向东影响我国大部分地区，北方多地气温将下降八到十二摄氏度，局地降温幅度可达十四摄氏度以上。",
        "受寒潮影响，西北地区东部、华北北部等地将有大风降温天气，部分地区伴有雨雪。预计到周五，零度线将南压至江淮一带，北方多地最低气温将跌破冰点。",
        "气象专家提醒，寒潮天气对交通运输、设施农业和户外作业影响较大，公众需注意防寒保暖，及时添加衣物；设施农业要做好大棚加固和保温工作，防范大风和低温冻害。",
    ]
    page_ = f"""<!DOCTYPE html>
<html><head><meta http-equiv="Content-Type" content="text/html; charset=gbk">
<title>今冬首场寒潮来袭 多地最低气温将跌破冰点_天气_北川在线</title></head>
<body>
<div class="w1000 top"><a href="/">北川在线</a> <a href="#">新闻</a> <a href="#">天气</a> <a href="#">生活</a> <a href="#">论坛</a></div>
<div class="w1000"><div class="l680"><h1>今冬首场寒潮来袭 多地最低气温将跌破冰点</h1>
<div class="from">2026-11-21 08:12:45　本文来源：北川晚报　<a href="#">我要评论(12)</a>　<a href="#">打印</a>　<a href="#">收藏</a></div>
<div class="cont">
{ps(body)}
<p>（原标题：今冬首场寒潮来袭）</p>
<p class="mzsm">免责声明：本文转载自其他媒体，目的在于传递更多信息，并不代表本网赞同其观点和对其真实性负责。</p>
</div>
<div class="fx">分享到：<a href="#">QQ空间</a> <a href="#">微博</a> <a href="#">微信</a></div>
<div class="xgyd"><b>相关阅读：</b><ul>{lis(["寒潮蓝色预警发布", "供暖提前？多地宣布", "冬季出行注意事项"])}</ul></div></div>
<div class="r300"><h3>今日热点</h3><ul>{lis(["北川今冬第一场雪或在下周", "冬季流感高发 这样预防", "羽绒服怎么选不踩坑"])}</ul></div></div>
<div class="w1000 foot">Copyright &copy; 2026 北川在线 All rights reserved. 冀ICP备00000015号</div>
</body></html>"""
    return page_, body


# ---------------------------------------------------------------- added after the first scoring
# Written after the tuned part was first scored, and named so that aside()
# keeps them in the tuned part: the part kept aside is the first batch's.
@page("tw-news-trad-utf8-legal")
def _():
    body = [
        "記者王小明／台中報導｜台中市政府今天宣布，市區公車自明年一月起將全面改用電子票證搭乘，現金投幣將保留至明年六月底，之後逐步取消。",
        "交通局表示，目前市區公車使用電子票證的比例已超過九成，改用電子票證可以縮短上下車時間，也能減少司機找零的負擔。對於不常搭車的長者和外地旅客，各轉運站將設置服務台，協助購買及加值。",
        "交通局也提醒，持敬老卡、愛心卡的民眾，搭乘優惠維持不變，請記得在上下車時刷卡。",
    ]
    legal = [
        "本網站之所有內容，包括文字、圖片、影音及版面設計，均受中華民國著作權法及國際著作權法律保護。非經本公司書面授權同意，任何人不得以任何方式重製、轉載、散布、公開播送、公開傳輸或改作，違者依法追究。",
        "本網站刊載之新聞及評論，僅供讀者參考，不代表本網立場。讀者如發現內容有誤，歡迎來信指正，本網將儘速查證更正。",
        "本網站所提供之廣告內容，由廣告主自行負責，本網站不負任何擔保責任。讀者因參與廣告活動所生之糾紛，應自行與廣告主聯繫處理。",
    ]
    page_ = head("台中市區公車明年起全面改用電子票證 | 中台灣新聞網") + f"""<body>
<div class="top"><a href="/">中台灣新聞網</a> <a href="#">即時</a> <a href="#">地方</a> <a href="#">生活</a> <a href="#">財經</a> <a href="#">訂閱電子報</a></div>
<div class="wrap"><div class="story"><h1>台中市區公車明年起全面改用電子票證</h1>
<div class="date">2026-11-20 10:30</div>
<div class="share-bar"><a href="#">分享</a> <a href="#">LINE</a> <a href="#">複製連結</a></div>
<div class="story-text">{ps(body)}
<p>點我下載APP　按我訂閱新聞</p></div>
<div class="more"><h3>更多新聞</h3><ul>{lis(["台中捷運藍線動工 預計2030年通車", "公車票價調整？交通局：明年不漲", "台中花博園區週末開放夜間參觀"])}</ul></div></div>
<div class="info-box">{ps(legal)}</div></div>
<div class="bottom"><p>© 2026 中台灣新聞網 版權所有</p></div>
</body></html>"""
    return page_, body


@page("power-outage-faq")
def _():
    before = [
        "尊敬的电力客户：",
        "因线路检修需要，我公司将于以下时间对部分线路停电作业，停电期间请广大客户提前做好准备，由此带来的不便，敬请谅解。",
    ]
    rows = [("停电时间", "停电范围"),
            ("11月25日 08:00—17:00", "城东路、建设北街、幸福小区一期"),
            ("11月26日 09:00—15:00", "开发区创业大道两侧企业")]
    after = ["如遇天气等原因，停电时间可能顺延。", "北川供电公司", "2026年11月20日"]
    faq = [
        ("停电后多久可以恢复供电？", "计划检修停电一般按公告时间恢复供电，如检修工作提前完成，将提前恢复供电，请客户在停电期间视同线路带电，注意安全，不要擅自靠近或攀爬电力设施。"),
        ("家里突然停电怎么办？", "请先检查家中空气开关是否跳闸，如邻居家也停电，可通过手机客户端查询停电信息或拨打供电服务热线报修，抢修人员将尽快到达现场处理。"),
        ("如何办理电费缴纳？", "客户可通过手机客户端、网上银行、自助缴费终端或营业厅缴纳电费，也可以办理代扣业务，每月自动从银行账户扣缴，避免因欠费停电。"),
    ]
    table = "".join("<tr>" + "".join(f"<td>{e(c)}</td>" for c in r) + "</tr>" for r in rows)
    faq_html = "".join(f'<div class="q"><h4>{e(q)}</h4><p>{e(a)}</p></div>' for q, a in faq)
    page_ = head("关于11月下旬部分线路计划停电的公告_北川供电公司") + f"""<body>
<div class="header"><a href="/">北川供电公司</a><nav><a href="#">首页</a><a href="#">停电信息</a><a href="#">网上营业厅</a><a href="#">电费电价</a><a href="#">服务指南</a></nav></div>
<div class="main"><div class="notice"><h2>关于11月下旬部分线路计划停电的公告</h2><p class="time">发布时间：2026-11-20</p>
<div class="body">{ps(before)}<table>{table}</table>{ps(after)}</div></div>
<div class="help"><h3>常见问题</h3>{faq_html}
<p>供电服务热线：95598（24小时）</p></div></div>
<div class="footer"><p>版权所有 © 北川供电公司 冀ICP备00000016号</p></div>
</body></html>"""
    return page_, before + ["停电时间 停电范围"] + [f"{a} {b}" for a, b in rows[1:]] + after


@page("brief-unlabelled-legal-divs")
def _():
    body = [
        "记者从市教育局获悉，今年全市将新建、改扩建中小学和幼儿园二十所，新增学位一万二千个，目前已有十四所完成主体施工。",
        "市教育局表示，新学校将在明年秋季学期前全部投入使用，重点缓解城区新建住宅小区周边入学紧张的问题。",
    ]
    legal = [
        "本网所刊载的所有新闻、图片、音视频等作品，其著作权均属本网或原作者所有，受法律保护。任何媒体、网站或个人在转载使用前，须与本网签署授权协议，并在使用时注明出处。",
        "对于未经授权擅自转载、摘编或以其他方式使用本网作品的行为，本网将依法追究其法律责任。本网部分作品转载自其他媒体，转载目的在于传递更多信息，并不代表本网赞同其观点或对其真实性负责。",
        "如对本网作品的版权问题有疑问，或认为本网转载的作品侵犯了您的合法权益，请及时与本网联系，本网将在核实后第一时间予以处理。",
    ]
    page_ = head("今年全市新增中小学幼儿园学位一万二千个-北川新闻") + f"""<body>
<div class="nav"><ul>{lis(NAV, "/c/")}</ul></div>
<div class="box"><div class="t">今年全市新增中小学幼儿园学位一万二千个</div>
<div class="m">2026-11-21 北川新闻</div>
<div class="c">{ps(body)}</div></div>
<div class="box2">{ps(legal)}</div>
<div class="box3"><p>主办：北川新闻中心　京ICP备00000017号</p></div>
</body></html>"""
    return page_, body


def main():
    for old in HERE.glob("*.html"):
        old.unlink()
    for old in HERE.glob("*.txt"):
        old.unlink()
    for name, encoding, build in PAGES:
        page_, expected = build()
        # Pages that declare GB2312 are written as browsers read them: GBK.
        codec = "gbk" if encoding == "gb2312" else encoding
        (HERE / f"{name}.html").write_bytes(page_.encode(codec, "xmlcharrefreplace"))
        (HERE / f"{name}.txt").write_text("\n".join(expected) + "\n", encoding="utf-8")
    kept = [n for n, _, _ in PAGES if aside(n)]
    print(f"{len(PAGES)} pages, {len(kept)} kept aside: {', '.join(kept)}")


if __name__ == "__main__":
    main()
