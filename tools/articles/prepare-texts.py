#!/usr/bin/env python3
"""Prepares the classical texts of the article files from the npm package chinese-poetry
(public-domain works), converted to Simplified Chinese with opencc, into
tutor/resources/articles (UTF-8, one paragraph per line). Run once by hand when the selection
changes; the build reads only the committed files, so the set-up script does not fetch the package:

    npm install --prefix .deps/npm chinese-poetry@2.0.1
    python3 tools/articles/prepare-texts.py [path/to/chinese-poetry/dist]
"""
import json
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DIST = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, '.deps/npm/node_modules/chinese-poetry/dist')
OUT = os.path.join(ROOT, 'tutor/resources/articles')

# Library articles 31-50: (title as shown, chapter name in the collection)
LIBRARY = [
    ('桃花源记', '桃花源記'), ('岳阳楼记', '岳陽樓記'), ('醉翁亭记', '醉翁亭記'), ('出师表', '前出師表'),
    ('陋室铭', '陋室銘'), ('兰亭集序', '蘭亭集序'), ('归去来兮辞', '歸去來兮辭'), ('五柳先生传', '五柳先生傳'),
    ('师说', '師說'), ('马说', '雜說·馬說'), ('捕蛇者说', '捕蛇者說'), ('前赤壁赋', '前赤壁賦'),
    ('阿房宫赋', '阿房宮賦'), ('秋声赋', '秋聲賦'), ('六国论', '六國論'), ('曹刿论战', '曹劌論戰'),
    ('邹忌讽齐王纳谏', '鄒忌諷齊王納諫'), ('滕王阁序', '滕王閣序'), ('种树郭橐驼传', '種樹郭橐駝傳'),
    ('石钟山记', '石鐘山記'),
]


def to_simplified(lines):
    out = subprocess.run(['opencc', '-c', 't2s.json'], input='\n'.join(lines), capture_output=True,
                         text=True, check=True).stdout
    res = out.split('\n')
    assert len(res) == len(lines)
    return [gbk_only(x) for x in res]


def gbk_only(s):
    # The program files are GBK: drop what GBK cannot hold (a handful of rare characters).
    return ''.join(c for c in s if can_gbk(c)).strip()


def can_gbk(c):
    try:
        c.encode('gbk')
        return True
    except UnicodeEncodeError:
        return False


def load(rel):
    with open(os.path.join(DIST, rel), encoding='utf-8') as f:
        return json.load(f)


def write(path, lines):
    with open(path, 'w', encoding='utf-8') as f:
        f.write('\n'.join(lines) + '\n')


def piece_lines(title, author, paragraphs):
    head = '《%s》' % title + (author.strip() if author else '')
    return [head] + [p.strip() for p in paragraphs if isinstance(p, str) and p.strip()]


def main():
    gw = load('mengxue/guwenguanzhi.json')
    pieces = []
    for vol in gw['content']:
        for c in vol['content']:
            pieces.append(c)
    wanted = {chapter: title for title, chapter in LIBRARY}
    library = {}
    rest = []
    for c in pieces:
        name = c['chapter'].strip()
        if name in wanted and name not in library:
            library[name] = c
        else:
            rest.append(c)
    missing = [ch for _, ch in LIBRARY if ch not in library]
    if missing:
        sys.exit('missing pieces: %s' % missing)

    for i, (title, chapter) in enumerate(LIBRARY):
        c = library[chapter]
        author = c.get('author', '').replace('：', '·').strip()
        lines = to_simplified([title, author] + c['paragraphs'])
        write(os.path.join(OUT, 'library/%02d.txt' % (31 + i)), [title] + [x for x in lines[2:] if x])

    def gw_lines(cs):
        lines = []
        for c in cs:
            author = c.get('author', '').split('：')[-1]
            lines += piece_lines(c['chapter'], author, c['paragraphs'])
        return to_simplified(lines)

    half = len(rest) // 2
    write(os.path.join(OUT, 'books/围城.txt'), gw_lines(rest[:half]))
    write(os.path.join(OUT, 'books/窗外.txt'), gw_lines(rest[half:]))

    lines = []
    for rel in ['lunyu/lunyu.json', 'sishuwujing/daxue.json', 'sishuwujing/zhongyong.json', 'sishuwujing/mengzi.json']:
        data = load(rel)
        if isinstance(data, dict):
            data = [data]
        for c in data:
            lines += piece_lines(c['chapter'], '', c['paragraphs'])
    write(os.path.join(OUT, 'books/爱尔莎.txt'), to_simplified(lines))

    lines = []
    for rel in ['mengxue/tangshisanbaishou.json', 'mengxue/qianjiashi.json']:
        for group in load(rel)['content']:
            for c in group['content']:
                lines += piece_lines(c['chapter'], c.get('author', ''), c['paragraphs'])
    # then Song lyrics of well-known poets, in the order of the collection
    poets = {'苏轼', '李清照', '辛弃疾', '柳永', '晏殊', '欧阳修', '秦观', '陆游', '姜夔', '周邦彦', '晏几道'}
    total = sum(len(x) for x in lines)
    files = sorted((f for f in os.listdir(os.path.join(DIST, 'songci')) if f.startswith('ci.song.') and f.split('.')[2].isdigit()),
                   key=lambda f: int(f.split('.')[2]))
    for rel in files:
        for c in load('songci/' + rel):
            if total >= 56000:
                break
            if c.get('author') in poets:
                piece = piece_lines(c.get('rhythmic', ''), c['author'], c['paragraphs'])
                lines += piece
                total += sum(len(x) for x in piece)
    write(os.path.join(OUT, 'books/我们是这样结了婚.txt'), to_simplified(lines))


if __name__ == '__main__':
    main()
