/*
 * Holds the tutorial's steps as plain string rows, plus the analytics milestone list, as data
 * only. Each showIntroTip or showAniDlg row waits for a trigger made of "close" and the first item
 * of its argument. For example, row 4 "showAniDlg:TutorialCaress,title_care" waits for
 * "closeAniDlg:TutorialCaress", and row 173 drops ",Bush" to wait for
 * "closeIntroTip:npcTip_neighber". Each showNpcTip row passes a single key, so none uses the level
 * or stay-open forms, and every key is followed by a later "showNpcTip:hide" row. Every waitTime
 * row differs from the others only in its count, for example 24 at row 3 and 60 at row 20.
 */
#include "Tutorial/TKNewTutorialScript.h"

namespace TillKeep {

// clang-format off
const char* const totuMapArr_new[kNewTutorialRows][kNewTutorialColumns] = {
    // Zoo animal care.
    {"showIntroTip:introTip_bgIntro", "closeIntroTip:introTip_bgIntro", "1", "", "", "", ""},  // 0
    {"showNpc:mainHouse", "", "1", "", "", "", "auto"},  // 1
    {"showNpc:yellowPig", "", "1", "", "", "", "auto"},  // 2
    {"waitTime:none", "", "24", "", "", "", "auto"},  // 3
    {"showAniDlg:TutorialCaress,title_care", "closeAniDlg:TutorialCaress", "1", "", "", "", ""},  // 4
    {"showNpcTip:npcTip_caress", "", "1", "", "", "", "auto"},  // 5
    {"setTwink:ClickTips,animalCaress", "", "1", "", "", "", "auto"},  // 6
    {"showArrow:10010,0", "ZooCare", "1", "4", "2", "4,2", ""},  // 7
    {"setTwink:ClickTips,0", "", "1", "", "", "", "auto"},  // 8
    {"showNpcTip:hide", "", "1", "", "", "", "auto"},  // 9
    {"waitTime:none", "", "25", "", "", "", "auto"},  // 10
    // Zoo animal breeding.
    {"showIntroTip:introTip_mating", "closeIntroTip:introTip_mating", "1", "", "", "", ""},  // 11
    {"showNpcTip:npcTip_mating", "", "1", "", "", "", "auto"},  // 12
    {"setTwink:ClickTips,animalMateing", "", "1", "", "", "", "auto"},  // 13
    {"showArrow:10010,0", "clickPigMate", "1", "", "", "", ""},  // 14
    {"justWait:null", "dragPigFin", "1", "", "", "", ""},  // 15
    {"justWait:null", "chooseTwo", "1", "", "", "", ""},  // 16
    {"justWait:null", "ZooMate", "1", "15", "9", "15,9", ""},  // 17
    {"setTwink:ClickTips,0", "", "1", "", "", "", "auto"},  // 18
    {"showNpcTip:hide", "", "1", "", "", "", "auto"},  // 19
    {"waitTime:none", "", "60", "", "", "", "auto"},  // 20
    {"showArrow:10010,0", "clickMateIcon", "1", "", "", "", ""},  // 21
    {"justWait:null", "getLittlePig", "1", "", "", "", ""},  // 22
    {"waitTime:none", "", "48", "", "", "", "auto"},  // 23
    {"showAniDlg:Tutorial_AniMateSchematic,title_aniSche", "closeAniDlg:Tutorial_AniMateSchematic", "1", "", "", "", ""},  // 24
    {"waitTime:none", "", "10", "", "", "", "auto"},  // 25
    // Crop plot: harvest, plant.
    {"showIntroTip:introTip_nextFarmland", "closeIntroTip:introTip_nextFarmland", "1", "", "", "", ""},  // 26
    {"showNpc:farmland", "", "1", "", "", "", "auto"},  // 27
    {"panMap:220001", "", "1", "", "", "", ""},  // 28
    {"waitTime:none", "", "24", "", "", "", "auto"},  // 29
    {"showAniDlg:TutorialHarvest,title_farmHarv", "closeAniDlg:TutorialHarvest", "1", "", "", "", ""},  // 30
    {"showNpcTip:npcTip_harvestIntro", "", "1", "", "", "", "auto"},  // 31
    {"setTwink:ClickTips,220001_harvest", "", "1", "", "", "", "auto"},  // 32
    {"showArrow:220001,2", "FarmlandHarvest320001", "6", "4", "3", "4,3", ""},  // 33
    {"setTwink:ClickTips,0", "", "1", "", "", "", "auto"},  // 34
    {"showNpcTip:hide", "", "1", "", "", "", "auto"},  // 35
    {"justWait:null", "levelLayerClose2", "1", "", "", "", ""},  // 36
    {"waitTime:none", "", "12", "", "", "", "auto"},  // 37
    {"showAniDlg:TutorialFarmPlant,title_farmPla", "closeAniDlg:TutorialFarmPlant", "1", "", "", "", ""},  // 38
    {"showNpcTip:npcTip_plantIntro", "", "1", "", "", "", "auto"},  // 39
    {"setTwink:ClickTips,320001", "", "1", "", "", "", "auto"},  // 40
    {"showArrow:220001,4", "FarmlandPlant320001", "6", "14", "6", "14,6", ""},  // 41
    {"setTwink:ClickTips,0", "", "1", "", "", "", "auto"},  // 42
    {"showNpcTip:hide", "", "1", "", "", "", "auto"},  // 43
    {"waitTime:none", "", "8", "", "", "", "auto"},  // 44
    {"showAniDlg:Tutorial_FarmSchematic,title_farmSche", "closeAniDlg:Tutorial_FarmSchematic", "1", "", "", "", ""},  // 45
    {"waitTime:none", "", "10", "", "", "", "auto"},  // 46
    // Chicken house and chickens.
    {"showIntroTip:introTip_nextAnimal", "closeIntroTip:introTip_nextAnimal", "1", "", "", "", ""},  // 47
    {"waitTime:none", "", "5", "", "", "", "auto"},  // 48
    {"panMap:chickHouseGuide", "", "1", "", "", "", ""},  // 49
    {"waitTime:none", "", "24", "", "", "", "auto"},  // 50
    {"showAniDlg:TutorialBuyChickhouse,title_buyChickHouse", "closeAniDlg:TutorialBuyChickhouse", "1", "", "", "", ""},  // 51
    {"showNpcTip:npcTip_buyChickHouse", "", "1", "", "", "", "auto"},  // 52
    {"setClickCancle:Gui,ShopBtn", "", "1", "", "", "", "auto"},  // 53
    {"setTwink:ShopUI,220007,0", "", "1", "", "", "", "auto"},  // 54
    {"justWait:null", "Buy220007", "1", "7", "3", "7,3", ""},  // 55
    {"setTwink:ShopUI,0", "", "1", "", "", "", "auto"},  // 56
    {"setClickCancle:Gui,0", "", "1", "", "", "", "auto"},  // 57
    {"showNpcTip:hide", "", "1", "", "", "", "auto"},  // 58
    {"showNpc:220007", "", "1", "", "", "", "auto"},  // 59
    {"panMap:220007", "", "1", "", "", "", ""},  // 60
    {"waitTime:none", "", "8", "", "", "", "auto"},  // 61
    {"showAniDlg:TutorialBuyChick,title_buyChick", "closeAniDlg:TutorialBuyChick", "1", "", "", "", ""},  // 62
    {"showNpcTip:npcTip_buyChick", "", "1", "", "", "", "auto"},  // 63
    {"setClickCancle:Gui,ShopBtn", "", "1", "", "", "", "auto"},  // 64
    {"setTwink:ShopUI,10002,1", "", "1", "", "", "", "auto"},  // 65
    {"showArrow:220007,0", "Buy10002", "3", "5", "4", "5,4", ""},  // 66
    {"closePopup:All", "", "1", "", "", "", "auto"},  // 67
    {"setClickCancle:Gui,0", "", "1", "", "", "", "auto"},  // 68
    {"showNpcTip:hide", "", "1", "", "", "", "auto"},  // 69
    {"waitTime:none", "", "24", "", "", "", "auto"},  // 70
    {"showAniDlg:TutorialChickFeed,title_feedChick", "closeAniDlg:TutorialChickFeed", "1", "", "", "", ""},  // 71
    {"showNpcTip:npcTip_feedChick", "", "1", "", "", "", "auto"},  // 72
    {"setTwink:ClickTips,340001", "", "1", "", "", "", "auto"},  // 73
    {"showArrow:220007,0", "Feed10002", "3", "3", "3", "3,3", ""},  // 74
    {"setTwink:ClickTips,0", "", "1", "", "", "", "auto"},  // 75
    {"showNpcTip:hide", "", "1", "", "", "", "auto"},  // 76
    {"waitTime:none", "", "10", "", "", "", "auto"},  // 77
    {"showNpcTip:npcTip_speedChick1", "", "1", "", "", "", "auto"},  // 78
    {"clickIsoEntity:220007,1", "", "1", "", "", "", "auto"},  // 79
    {"setTwink:ClickTips,SpeedBtn", "", "1", "", "", "", "auto"},  // 80
    {"showArrow:220007,0", "Speed10002", "3", "3", "3", "3,3", ""},  // 81
    {"setTwink:ClickTips,0", "", "1", "", "", "", "auto"},  // 82
    {"showNpcTip:hide", "", "1", "", "", "", "auto"},  // 83
    {"waitTime:none", "", "10", "", "", "", "auto"},  // 84
    {"showAniDlg:TutorialHarvestChick,title_harvestChick", "closeAniDlg:TutorialHarvestChick", "1", "", "", "", ""},  // 85
    {"showNpcTip:npcTip_harvestChick", "", "1", "", "", "", "auto"},  // 86
    {"setTwink:ClickTips,210001_harvest", "", "1", "", "", "", "auto"},  // 87
    {"showArrow:220007,0", "Harvest10002", "3", "29", "4", "29,4", ""},  // 88
    {"setTwink:ClickTips,0", "", "1", "", "", "", "auto"},  // 89
    {"showNpcTip:hide", "", "1", "", "", "", "auto"},  // 90
    {"justWait:null", "levelLayerClose3", "1", "", "", "", ""},  // 91
    {"waitTime:none", "", "24", "", "", "", "auto"},  // 92
    // Bakery and bread.
    {"showNpc:bakery", "", "1", "", "", "", "auto"},  // 93
    {"panMap:bakeryGuide", "", "1", "", "", "", ""},  // 94
    {"waitTime:none", "", "24", "", "", "", "auto"},  // 95
    {"showIntroTip:introTip_buyBakery", "closeIntroTip:introTip_buyBakery", "1", "", "", "", ""},  // 96
    {"showNpcTip:npcTip_buyBakery", "", "1", "", "", "", "auto"},  // 97
    {"setClickCancle:Gui,ShopBtn", "", "1", "", "", "", "auto"},  // 98
    {"setTwink:ShopUI,230013,3", "", "1", "", "", "", "auto"},  // 99
    {"justWait:null", "Buy230013", "1", "7", "4", "7,4", ""},  // 100
    {"setTwink:ShopUI,0", "", "1", "", "", "", "auto"},  // 101
    {"setClickCancle:Gui,0", "", "1", "", "", "", "auto"},  // 102
    {"showNpcTip:hide", "", "1", "", "", "", "auto"},  // 103
    {"waitTime:none", "", "10", "", "", "", "auto"},  // 104
    {"showNpc:230013", "", "1", "", "", "", "auto"},  // 105
    {"panMap:230013", "", "1", "", "", "", ""},  // 106
    {"waitTime:none", "", "15", "", "", "", "auto"},  // 107
    {"clickIsoEntity:230013,none", "", "1", "", "", "", "auto"},  // 108
    {"setTwink:ProgressBar,SpeedBtn", "", "1", "", "", "", "auto"},  // 109
    {"showNpcTip:npcTip_speedBakery", "", "1", "", "", "", "auto"},  // 110
    {"justWait:null", "completed230013", "1", "3", "2", "3,2", ""},  // 111
    {"showNpcTip:hide", "", "1", "", "", "", "auto"},  // 112
    {"setTwink:ProgressBar,-1", "", "1", "", "", "", "auto"},  // 113
    {"showArrow:230013,1", "WorkshopBuild230013", "1", "6", "1", "6,1", ""},  // 114
    {"waitTime:none", "", "48", "", "", "", "auto"},  // 115
    {"showAniDlg:TutorialWorkshopAdd,title_proBread", "closeAniDlg:TutorialWorkshopAdd", "1", "", "", "", ""},  // 116
    {"showNpcTip:npcTip_toastBread", "", "1", "", "", "", "auto"},  // 117
    {"setTwink:ClickTips,334005", "", "1", "", "", "", "auto"},  // 118
    {"showArrow:230013,4", "Produce334005", "1", "14", "9", "14,9", ""},  // 119
    {"setTwink:ClickTips,0", "", "1", "", "", "", "auto"},  // 120
    {"showNpcTip:hide", "", "1", "", "", "", "auto"},  // 121
    {"showNpcTip:npcTip_speedBread", "", "1", "", "", "", "auto"},  // 122
    {"clickIsoEntity:230013,none", "", "1", "", "", "", "auto"},  // 123
    {"setTwink:ClickTips,SpeedBtn", "", "1", "", "", "", "auto"},  // 124
    {"justWait:null", "completed334005", "1", "32", "3", "32,3", ""},  // 125
    {"setTwink:ClickTips,0", "", "1", "", "", "", "auto"},  // 126
    {"showNpcTip:hide", "", "1", "", "", "", "auto"},  // 127
    {"waitTime:none", "", "36", "", "", "", "auto"},  // 128
    // Feed mill.
    {"showNpc:feedMill", "", "1", "", "", "", "auto"},  // 129
    {"panMap:feedMillGuide", "", "1", "", "", "", ""},  // 130
    {"waitTime:none", "", "24", "", "", "", "auto"},  // 131
    {"showIntroTip:introTip_buyFeedMill", "closeIntroTip:introTip_buyFeedMill", "1", "", "", "", ""},  // 132
    {"showNpcTip:npcTip_buyFeedMill", "", "1", "", "", "", "auto"},  // 133
    {"setClickCancle:Gui,ShopBtn", "", "1", "", "", "", "auto"},  // 134
    {"setTwink:ShopUI,230012,3", "", "1", "", "", "", "auto"},  // 135
    {"justWait:null", "Buy230012", "1", "7", "4", "7,4", ""},  // 136
    {"setTwink:ShopUI,0", "", "1", "", "", "", "auto"},  // 137
    {"setClickCancle:Gui,0", "", "1", "", "", "", "auto"},  // 138
    {"showNpcTip:hide", "", "1", "", "", "", "auto"},  // 139
    {"waitTime:none", "", "10", "", "", "", "auto"},  // 140
    // Level 4 and the first truck orders.
    {"showIntroTip:npcTip_waitLevel4", "closeIntroTip:npcTip_waitLevel4", "1", "", "", "", ""},  // 141
    {"justWait:null", "levelLayerClose4", "1", "1", "0", "1,0", ""},  // 142
    {"waitTime:none", "", "24", "", "", "", "auto"},  // 143
    {"justWait:null", "TruckCome", "1", "3", "0", "3,0", ""},  // 144
    {"showNpc:200003", "", "1", "", "", "", "auto"},  // 145
    {"panMap:200003", "", "1", "", "", "", ""},  // 146
    {"waitTime:none", "", "12", "", "", "", "auto"},  // 147
    {"showIntroTip:introTip_truckCome", "closeIntroTip:introTip_truckCome", "1", "", "", "", ""},  // 148
    {"showNpcTip:npcTip_firstOrder", "", "1", "", "", "", "auto"},  // 149
    {"showArrow:200003,0", "FirstOrderFinished", "1", "3", "2", "3,2", ""},  // 150
    {"showNpcTip:hide", "", "1", "", "", "", "auto"},  // 151
    {"waitTime:none", "", "24", "", "", "", "auto"},  // 152
    {"showIntroTip:introTip_truckSoonBack", "closeIntroTip:introTip_truckSoonBack", "1", "", "", "", ""},  // 153
    {"showNpcTip:npcTip_truckBackGetReward", "", "1", "", "", "", "auto"},  // 154
    {"justWait:null", "TruckBack", "1", "2", "0", "2,0", ""},  // 155
    {"waitTime:none", "", "12", "", "", "", "auto"},  // 156
    {"showArrow:OrderTruck,none", "OrderTruckGetReward", "1", "10", "1", "10,1", ""},  // 157
    {"showNpcTip:hide", "", "1", "", "", "", "auto"},  // 158
    {"waitTime:none", "", "30", "", "", "", "auto"},  // 159
    {"showIntroTip:introTip_secondOrder", "closeIntroTip:introTip_secondOrder", "1", "", "", "", ""},  // 160
    {"showArrow:200003,0", "SecondOrderFinished", "1", "20", "2", "20,2", ""},  // 161
    {"waitTime:none", "", "24", "", "", "", "auto"},  // 162
    // Level 5, the neighbour's visit and the end.
    {"showIntroTip:introTip_continue", "closeIntroTip:introTip_continue", "1", "", "", "", ""},  // 163
    {"justWait:null", "levelLayerClose5", "1", "1", "0", "1,0", ""},  // 164
    {"waitTime:none", "", "5", "", "", "", "auto"},  // 165
    {"showNpc:mainHouse", "", "1", "", "", "", "auto"},  // 166
    {"showNpcTip:npcTip_whoIsHim", "", "1", "", "", "", "auto"},  // 167
    {"showBush:Come", "BushCome", "1", "4", "1", "4,1", ""},  // 168
    {"panMap:Bush", "", "1", "", "", "", ""},  // 169
    {"showArrow:Bush,none", "BushIsClicked", "1", "6", "4", "6,4", ""},  // 170
    {"showNpcTip:hide", "", "1", "", "", "", "auto"},  // 171
    {"showBush:Exit", "", "1", "", "", "", "auto"},  // 172
    {"showIntroTip:npcTip_neighber,Bush", "closeIntroTip:npcTip_neighber", "1", "", "", "", ""},  // 173
    {"waitTime:none", "", "6", "", "", "", "auto"},  // 174
    {"showIntroTip:introTip_goFriendHome", "closeIntroTip:introTip_goFriendHome", "1", "", "", "", ""},  // 175
    {"showNpc:goFriHomeTip", "", "1", "", "", "", "auto"},  // 176
    {"panMap:goFriHomeTip", "", "1", "", "", "", ""},  // 177
    {"showNpcTip:npcTip_clickFriBtn", "", "1", "", "", "", "auto"},  // 178
    {"setClickCancle:Gui,FriendBtn", "", "1", "", "", "", "auto"},  // 179
    {"setClickCancle:FriendBtn,Bush", "", "1", "", "", "", "auto"},  // 180
    {"justWait:null", "enterBushHome", "1", "17", "3", "17,3", ""},  // 181
    {"setClickCancle:FriendBtn,0", "", "1", "", "", "", "auto"},  // 182
    {"setClickCancle:Gui,0", "", "1", "", "", "", "auto"},  // 183
    {"showNpcTip:hide", "", "1", "", "", "", "auto"},  // 184
    {"finishPreview:All", "InBushHome", "1", "", "", "", "auto"},  // 185
    {"showIntroTip:introTip_welcome,Bush", "closeIntroTip:introTip_welcome", "1", "", "", "", ""},  // 186
    {"showNpc:friendTradeShop", "", "1", "", "", "", "auto"},  // 187
    {"panMap:friendTradeShop", "", "1", "", "", "", ""},  // 188
    {"showNpcTip:npcTip_clickTradeShop", "", "1", "", "", "", "auto"},  // 189
    {"setClickCancle:TradeShop,EMark", "", "1", "", "", "", "auto"},  // 190
    {"justWait:null", "closeTradeShop", "1", "27", "10", "27,10", ""},  // 191
    {"setClickCancle:TradeShop,0", "", "1", "", "", "", "auto"},  // 192
    {"showNpcTip:hide", "", "1", "", "", "", "auto"},  // 193
    {"showIntroTip:introTip_welcomeComeAgain,Bush", "closeIntroTip:introTip_welcomeComeAgain", "1", "", "", "", ""},  // 194
    {"showNpcTip:npcTip_goHome", "", "1", "", "", "", "auto"},  // 195
    {"setClickCancle:Gui,GoHomeBtn", "", "1", "", "", "", "auto"},  // 196
    {"justWait:null", "GoHome", "1", "33", "4", "33,4", ""},  // 197
    {"setClickCancle:Gui,0", "", "1", "", "", "", "auto"},  // 198
    {"showNpcTip:hide", "", "1", "", "", "", "auto"},  // 199
    {"finishPreview:All", "InOwnHome", "1", "", "", "", "auto"},  // 200
    {"showIntroTip:introTip_invistFriend", "closeIntroTip:introTip_invistFriend", "1", "", "", "", ""},  // 201
    {"showNpc:Exit", "npcExit", "1", "", "", "", "auto"},  // 202
    // Windmill guide (after the level-7 dialog).
    {"finishPreview:All", "windMillGuide", "1", "", "", "", "auto"},  // 203
    {"showIntroTip:guideend", "closeIntroTip:guideend", "1", "", "", "", ""},  // 204
    {"panMap:230093", "", "1", "", "", "", ""},  // 205
    {"showArrow:230093,0", "clickWindMill", "1", "3", "0", "3,0", ""},  // 206
    // Peddler guide (after the level-14 dialog).
    {"finishPreview:All", "donkeyGuide", "1", "", "", "", "auto"},  // 207
    {"panMap:donkey", "", "1", "", "", "", ""},  // 208
    {"setClickCancle:donkey,1", "", "1", "", "", "", "auto"},  // 209
    {"showArrow:donkey,none", "clickDonkey", "1", "", "", "", ""},  // 210
    {"setClickCancle:donkey,0", "", "1", "", "", "", "auto"},  // 211
    {"showIntroTip:tutorial_donkeyGuideTip", "closeIntroTip:tutorial_donkeyGuideTip", "1", "", "", "", ""},  // 212
    {"justWait:null", "donkeyUiClosed", "1", "6", "0", "6,0", ""},  // 213
};

// Entries are told apart by position, not by text, because several messages repeat: "clickShopBtn"
// appears at milestones 21, 25, 36 and 46, and "OrderTruckGetReward" at 54 and 59. Some entries
// match a step trigger in the table above. Milestone 4 "ZooCare" is row 7's trigger, milestone 22
// "Buy220007" is row 55's, and milestone 69 "GoHome" is row 197's. Others, such as "clickAniaml"
// or "goBushClick", appear in no row, and no milestone matches a trigger from row 200 on.
const char* const umLogArr[kTutorialMilestones] = {
    "closeIntroTip:introTip_bgIntro",  // 1
    "closeAniDlg:TutorialCaress",  // 2
    "clickAniaml",  // 3
    "ZooCare",  // 4
    "closeIntroTip:introTip_mating",  // 5
    "clickAniaml",  // 6
    "clickAniamlMate",  // 7
    "ZooMate",  // 8
    "closeAniDlg:Tutorial_AniMateSchematic",  // 9
    "closeIntroTip:introTip_nextFarmland",  // 10
    "closeAniDlg:TutorialHarvest",  // 11
    "clickFarmland",  // 12
    "FarmlandHarvest320001",  // 13
    "levelLayerClose2",  // 14
    "closeAniDlg:TutorialFarmPlant",  // 15
    "clickFarmland",  // 16
    "FarmlandPlant320001",  // 17
    "closeAniDlg:Tutorial_FarmSchematic",  // 18
    "closeIntroTip:introTip_nextAnimal",  // 19
    "closeAniDlg:TutorialBuyChickhouse",  // 20
    "clickShopBtn",  // 21
    "Buy220007",  // 22
    "closeAniDlg:TutorialBuyChick",  // 23
    "clickPasture",  // 24
    "clickShopBtn",  // 25
    "Buy10002",  // 26
    "closeAniDlg:TutorialChickFeed",  // 27
    "clickPasture",  // 28
    "Feed10002",  // 29
    "Speed10002",  // 30
    "closeAniDlg:TutorialHarvestChick",  // 31
    "clickPasture",  // 32
    "Harvest10002",  // 33
    "levelLayerClose3",  // 34
    "closeIntroTip:introTip_buyBakery",  // 35
    "clickShopBtn",  // 36
    "Buy230013",  // 37
    "Speed230013",  // 38
    "completed230013",  // 39
    "click230013",  // 40
    "closeAniDlg:TutorialWorkshopAdd",  // 41
    "Produce334005",  // 42
    "speed334005",  // 43
    "Harvest334005",  // 44
    "closeIntroTip:introTip_buyFeedMill",  // 45
    "clickShopBtn",  // 46
    "Buy230012",  // 47
    "closeIntroTip:npcTip_waitLevel4",  // 48
    "levelLayerClose4",  // 49
    "closeIntroTip:introTip_truckCome",  // 50
    "clickTruck",  // 51
    "FirstOrderFinished",  // 52
    "closeIntroTip:introTip_truckSoonBack",  // 53
    "OrderTruckGetReward",  // 54
    "closeIntroTip:introTip_secondOrder",  // 55
    "clickTruck",  // 56
    "SecondOrderFinished",  // 57
    "closeIntroTip:introTip_continue",  // 58
    "OrderTruckGetReward",  // 59
    "levelLayerClose5",  // 60
    "BushIsClicked",  // 61
    "closeIntroTip:introTip_goFriendHome",  // 62
    "goBushClick",  // 63
    "friendBtnClick",  // 64
    "InBushHome",  // 65
    "closeIntroTip:introTip_welcome",  // 66
    "clickTradeIso",  // 67
    "closeTradeLayer",  // 68
    "GoHome",  // 69
};
// clang-format on

}  // namespace TillKeep
