#!/usr/bin/env python3
"""Builds the game's configuration document from the designer tables.

Every table in tables/ is one group of the document: <Group>.csv, a header
row naming the columns ("id" first), then one row per item. An empty cell
leaves the column out of the row, which is not the same as a column set to
0 or "": the game reads a missing column with the column's own fallback.

The script refuses a table it cannot trust: an unknown group or column (a
typo would silently read as missing), an id that is not plain decimal, or an
id used twice anywhere in the document (the game keeps one row per id).

    tools/dbgen/make_database.py                 # writes Resources/database.local.xml
    tools/dbgen/make_database.py --out FILE [--tables DIR]
    tools/dbgen/make_database.py --check         # fails when the document is stale
"""
import argparse
import csv
import os
import re
import sys
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

BASE = ['id', 'name', 'in_store', 'unlock_level', 'unlock_charmLevel', 'coin_cost', 'cash_cost',
        'coin_add', 'specialuid', 'type', 'data_type', 'ticket_cost', 'fix_type', 'base_cache_key',
        'isHotItem', 'isspecialFruit', 'singleOwnNum', 'interaction', 'disCash_cost', 'sellinfo',
        'imgName', 'buyAlready']

# The groups in the order the game loads them, with the columns each reads.
GROUPS = [
    ('Animal', 'coin_cost speed_cash in_store grow_second output levels1Items levels2Items '
               'levels3Items levels4Items input_id grid unlock_level output_exp output_coin '
               'map_item_id harvesting_pos pet step_by coin_add cash_cost ticket_cost care_value '
               'mate_level care_cash sell_cost breed picPageNum walkSpeed runSpeed moveRate '
               'moveDis_single moveDis_max pointsValue animalJson cash_out'),
    ('Building', 'type base_cache_key in_store coin_cost cash_cost coin_fix input_id input_id3 '
                 'be_help_id grid upgrade harvestid input_max unlock_level unlock_charmLevel '
                 'input_id2 output_exp feed_sound assetposinfo destoryassetposinfo frontmcpos '
                 'hittestpos hittestposinfo outputTree build_time speed_cash ripeX ripeY feed_item '
                 'second_to_output fruitposition fruitWidth fruitHeight cacheinfo step_by coin_add '
                 'iso_pos output_id ticket_cost height specialuid input_start isSpin isQualilty '
                 'can_link splashWater gear_cost baseType destoryAni align_grid interaction '
                 'linkAchieve isAnimalDec cd_time unlock_inputid'),
    ('Chest', 'type base_cache_key sell_coin number maxsell_coin assetposinfo destoryassetposinfo'),
    ('Garbage', 'type input_id clean_output grid destoryAni assetposinfo'),
    ('ActivityGarbage', 'type input_id clean_output output_id grid destoryAni assetposinfo'),
    ('Init', 'item_id iso_x iso_y type'),
    ('Item', 'type base_cache_key sell_coin number maxsell_coin data_type peddlerChoose ibs '
             'grow_second coin_cost cash_cost unlock_level order_weight order_coin '
             'make_num_onetime map_item_id second_to_output input_id speed_cash output_exp '
             'building_level sort_on star_level assetposinfo harvestAssetInfo bait_rate'),
    ('Level', 'levelupexp levelupexpB levelupexpC maxVisitEnergy cashtocoin reward rewardItem '
              'unlockItem unlock charmValue'),
    ('PlayerGarbageItem', 'dataid itemid iso_x iso_y sub_type is_lock'),
    ('PlayerActivityGarbageItem', 'dataid itemid iso_x iso_y sub_type is_lock helped_state '
                                  'helped_gameuid'),
    ('Achievement', 'action actionType actionItem stages updateCount rewards stage1 stage2 '
                    'reward1 reward2 tabimg title isSpuerAnimal'),
    ('Mission', 'name award condition expiretime complete del_cost'),
    ('AnimalProperty', 'name walkSpeed runSpeed moveRate moveDis_single moveDis_max'),
    ('AnimalRate', 'key output time speed_cash'),
]

# Groups only the game server reads (the game has no row class for them):
# the store's recharge packages, whose prices and amounts the server checks
# purchases against, the mine's finds and the wishing well's settings.
SERVER_GROUPS = [
    ('RechargePackage', 'product_id kind amount price'),
    # The mine's tools: what one excavation with the tool finds ("ore:weight"
    # pairs drawn `count` times).
    ('MineTool', 'tool ores count'),
    # The wishing well's settings the load-game answer hands the game
    # ("wishingWellCfg") and the well's commands check.
    ('WishingWell', 'building openItems wishingItems wishingTimes gridPoints cdTime upgradeCoin'),
    # The treasure chests the server puts on the farms: the candidates a
    # chest's three possible rewards are drawn from ("id:count" entries), on
    # the own farm or on the friends' farms the player visits, and the
    # chance (percent) that opening a chest costs cash.
    ('ChestReward', 'chest farm rewards paid_percent'),
    # The animal house's storage levels: the materials a level-up from
    # `level` takes (level + 1 of each), handed to the game as "zooUpdate".
    ('ZooLevel', 'level materials'),
    # The VIP settings the load-game answer hands the game ("vip_cfg"): the
    # VIP functions ("id|daily uses" pairs), the level thresholds, the box
    # rewards ("item|count" pairs, one per opening of the day), a box's
    # cash price and experience.
    ('VipConfig', 'func_info lv_cfg box_data box_price box_exp'),
    # The VIP cards on sale: days given, price before discount, cash price,
    # a kept number, purchase limit (below 1: none), store price tier (0:
    # sold for cash).
    ('VipCard', 'days raw_price price reserved max_buy dollar_tier'),
    # The recharge dialog's shelves ("rechargeCash", "rechargeCoin" of the
    # load-game answer): slot 0-5 of the cash or coin tab; a store package
    # (`product_id`, its amount and price from RechargePackage) or coins sold
    # for the game's cash (`amount` coins for `price` cash); `badge` is "v"
    # (best value) or the bonus part of the amount.
    ('RechargeShelf', 'tab slot product_id amount price badge'),
    # The first-recharge offer: open from `level`; the first cash package a
    # player buys within `days` of their first login at that level brings
    # `percent` of its cash again.
    ('FirstRecharge', 'percent days level'),
    # The circus's animal boxes: box type `box` (1-4) costs `price` cash and
    # gives one zoo animal drawn from `animals` ("animal id:weight" pairs).
    ('CircusBox', 'box price animals'),
    # The circus's treasure-box game: a game costs `price` cash; each box
    # gives one reward drawn from `rewards` ("item id:count:weight"
    # entries), or, from the second box on, the monkey with the chance
    # `monkey_percent`.
    ('CircusTreasure', 'price rewards monkey_percent'),
    # The gift box's monthly sign-in calendar: the item (one of it) a day of
    # the month pays when signed or made up; day 0 is the monthly award
    # (`count` of the item) for a month with every day signed.
    ('SignInReward', 'day item count'),
    # The slot machine's wheel: its twelve cells in wheel order, each an
    # item and count, and the weight the server draws the stop cell with.
    ('LotteryPrize', 'item count weight'),
    # The jigsaw's animal pages in paging order (`page`): the animal won with
    # a finished page, its character and the text the board shows beside
    # it (`xiyou`).
    ('JigsawPage', 'animal page character xiyou'),
    # The squares of a jigsaw page (1-36, the same on every page): `c` (square
    # 2's tenth is the replay price), `p` the cash price of the square,
    # `rp1`/`rp2` the rewards of a first / a later arrival ("item|count|weight"
    # triples), `exp` the experience and `t` the culture points of an arrival.
    ('JigsawSquare', 'square c p rp1 rp2 exp t'),
    # The jigsaw's rules: open from `level`; `times` play times at most,
    # refilled `refresh` seconds after the first step from a full stock;
    # `exchange` culture points buy one square.
    ('JigsawRule', 'level times refresh exchange'),
]

ATTR_ENTITIES = {'"': '&quot;', '\n': '&#10;', '\r': '&#13;', '\t': '&#9;'}
PLAIN_ID = re.compile(r'^(0|-?[1-9][0-9]*)$')


def fail(message):
    sys.exit('make_database: ' + message)


def read_table(path, group, known):
    with open(path, newline='', encoding='utf-8') as f:
        rows = list(csv.reader(f))
    if not rows or not rows[0] or rows[0][0] != 'id':
        fail('%s: the header must start with "id"' % path)
    header = rows[0]
    for column in header:
        if column not in known:
            fail('%s: "%s" is no column of the group %s' % (path, column, group))
    if len(set(header)) != len(header):
        fail('%s: a column is named twice' % path)
    out = []
    for line, cells in enumerate(rows[1:], start=2):
        if not any(c.strip() for c in cells):
            continue
        if len(cells) > len(header):
            fail('%s:%d: more cells than columns' % (path, line))
        cells += [''] * (len(header) - len(cells))
        if not PLAIN_ID.match(cells[0]):
            fail('%s:%d: id "%s" is not a plain decimal number' % (path, line, cells[0]))
        out.append((line, [(h, c) for h, c in zip(header, cells) if c != '']))
    return out


def build(tables_dir):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!-- Generated by tools/dbgen/make_database.py from tools/dbgen/tables/. '
             'Edit the tables, not this file. -->',
             '<database>']
    seen = {}
    for group, own in GROUPS + SERVER_GROUPS:
        path = os.path.join(tables_dir, group + '.csv')
        if not os.path.exists(path):
            fail('missing table %s' % path)
        known = set(BASE) | set(own.split())
        lines.append('  <Group name="%s"/>' % group)
        for line, cells in read_table(path, group, known):
            row_id = cells[0][1]
            if row_id in seen:
                fail('%s:%d: id %s is already used in %s' % (path, line, row_id, seen[row_id]))
            seen[row_id] = '%s.csv:%d' % (group, line)
            attrs = ' '.join('%s="%s"' % (k, escape(v, ATTR_ENTITIES)) for k, v in cells)
            lines.append('  <%s %s/>' % (group, attrs))
    for extra in sorted(os.listdir(tables_dir)):
        if extra.endswith('.csv') and extra[:-4] not in dict(GROUPS + SERVER_GROUPS):
            fail('unknown table %s: no such group' % extra)
    lines.append('</database>')
    return '\n'.join(lines) + '\n'


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--tables', default=os.path.join(HERE, 'tables'))
    parser.add_argument('--out', default=os.path.join(ROOT, 'Resources', 'database.local.xml'))
    parser.add_argument('--check', action='store_true',
                        help='compare the document with the tables instead of writing it')
    args = parser.parse_args()
    text = build(args.tables)
    if args.check:
        with open(args.out, encoding='utf-8') as f:
            if f.read() != text:
                fail('%s is not what the tables give: run %s' % (args.out, sys.argv[0]))
        return
    with open(args.out, 'w', encoding='utf-8') as f:
        f.write(text)


if __name__ == '__main__':
    main()
