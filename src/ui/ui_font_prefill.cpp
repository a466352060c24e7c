// ui_font_prefill.cpp -- the characters rasterised into both atlases before play (the
// regular one at start-up, the banner one over the first menu frames), so no playing
// frame stops to rasterise: digits and signs, the Latin letters, then the Chinese of
// the game's texts, then the remaining ASCII signs and common characters that names and
// messages may use. The 40-pixel atlas has room for only a few hundred, so its order
// puts every sign and letter and the characters of the game's banners and titles
// (BANNER_TEXTS) before the rest of the list.
#include "ui/ui.h"
#include "app/app_state.h"

static const char16_t PREFILL_TEXT[] =
    u"0123456789.%/-+*:= ,!?:;★☆☆·|abcdefg"
    u"hijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQ"
    u"RSTUVWXYZ 已坠毁游戏暂停战役胜利敌方总部地堡被摧失败我操作说明"
    u"机库多人联局域网大厅设置选择按难度排序创建房间主图二空场击油弹起中航落海"
    u"加返回撞炸入水舰动单补国开式拉林关尔火给菜飞上存挂换母署亚凝出列到固尼汽"
    u"点角队马保在德日滑翼行视进面克内岛架港爆轰载三余剩北可后本柏特珍珠神退速"
    u"闭降风卡取口尾座格沉法窗自舱重门全切原发对影投斗无模美色西诺调→位体前卫"
    u"命奥布平放板田画箭箱续药质野非高下不东云占字宾底强成攻新曼生用甲着离等线"
    u"继苏袭跑转达领伤僚军冬准区半右向含告太家寒左并待心截护收效沙洋消漠玩环礁"
    u"纳警轴追道零音丛了从任低你偷制刷力功升吉哈型增完害尽屿峡带意或托接旋时材"
    u"档桨正波热电盖直福科积立米群船螺装读身软里键阴陆限雪雷于伊俄值六兰分务勒"
    u"华历史同塔塞夕夫夹姆始希弗径志打拦数标桑此比燃盟秒编耗英荷营表贝过那阵阿"
    u"驻鼠与之争仅他以件伦侦侧俯兵写冲决博卢即友反启圣块坡埃基外夺宁守安客察射"
    u"将巴常延异归当形律御态惊户损改文斯普术杆杰枚框梅检滚满激版状率瓜瓦登端类"
    u"纯终维绿罗翔耳莫菲解计请轻输运途释防震颠鲁黄专亡亨什仰伏伯佐倒凯则别努劳"
    u"十卷及受召号哥唐因坏坦处备小层居属山己席得恩惠戈持指挡捷掠敏旧显有未杀杜"
    u"来构森橙死每池沃没洗洛派滕漏灵烈烧片班球瑞甘的瞄破础示索累红细结胡腾舵节"
    u"茨莱蒂蒙蓝血赫足车迪送遭量金锁镜长霍()[]<>_#&'\"@^~`{}\\"
    u"$一是这为个们和也子而要就年会能事其所去天如然者都么经好看学种还又定见只"
    u"公知样现头想手实问理物把月情两最女教让员先些品变至几应第白眼政世话信王百"
    u"合条走路求光书清界代真连花南近提越业资住它万快叫周何爱民象程老题少千传五"
    u"究阶各该工际识石治步思造必认许规管觉亲社温算讲约帮病确研府流活观青记交支"
    u"包团技医张深师统七四根酒除九八城吃父照台似河坐亮苦武危极帝怕吗岁钱险级众"
    u"响笑息甚随站紧忙复楼讨例巡逻艇炮枪仓施料修灭残冒烟跳伞救援撤围突戒组伍官"
    u"士卒驾驶仪盘距目误负奖励惩罚验购买售币钻背器容钟夜晚黎昏晴雨雾暴闪声湿压"
    u"浪潮汐湾码灯桥梁铁挥司令首相元帅校尉宫殿堂寺庙屋村庄市边境略叛俘虏逃脱潜"
    u"埋歼春夏秋远慢早假错黑紫灰粉银铜钢木竹土泥冰霜露宝玉贵价财富穷贫困简易杂"
    u"楚糊整缺壹贰叁肆柒捌玖拾佰仟亿兆倍双某另绝较尤更稍微乎差曾刻永偶竟况且但"
    u"虽果论使哪像仿佛譬综述次睛睡醒梦念忘忆考试证据判断推描叙议抒感悟掌握练习"
    u"预课园食宿舍馆室办礼剧院广街商店超邮汇聚集散播割耕耘灌溉";
static_assert(sizeof PREFILL_TEXT / sizeof PREFILL_TEXT[0] == PREFILL_UNITS + 1, "the pre-fill list's length");

const char16_t *const PREFILL = PREFILL_TEXT;

// every text the game draws in the banner face: page titles, banners, big messages
const char *const BANNER_TEXTS[] = {
    "WWII QUORRIN 1943", "机 库", "多人联机 (局域网大厅)", "设 置", "战役选择 (按难度排序)",
    "创建房间 - 房主选图", "操作说明", "已 坠 毁", "游 戏 暂 停",
    "战役胜利! 敌方总部地堡被摧毁!", "战役失败! 我方总部地堡被摧毁!",
};
const int BANNER_TEXT_N = (int)(sizeof BANNER_TEXTS / sizeof BANNER_TEXTS[0]);

// signs the HUD uses beyond the list: the heading's degree, a repeated line's count
static const char16_t EXTRA_SIGNS[] = u"°×";
#define EXTRA_N ((int)(sizeof EXTRA_SIGNS / sizeof EXTRA_SIGNS[0]) - 1)
#define ORDER_MAX (2 * PREFILL_UNITS + EXTRA_N + 512)

// each font's order: the regular one the list and the extra signs; the banner one the
// list's signs and letters, the extra signs, the banners' characters, then the list
static uint16_t order[NUM_FONTS][ORDER_MAX];
static int      orderN[NUM_FONTS];
static int      prefillNext[NUM_FONTS];     // the next character of the order, per font

static void order_add(int f, uint16_t u)
{
    if (orderN[f] < ORDER_MAX) order[f][orderN[f]++] = u;
}

static void build_orders(void)
{
    if (orderN[0]) return;
    for (int i = 0; i < PREFILL_UNITS; i++) order_add(0, (uint16_t)PREFILL[i]);
    for (int i = 0; i < EXTRA_N; i++) order_add(0, (uint16_t)EXTRA_SIGNS[i]);
    for (int i = 0; i < PREFILL_UNITS; i++)
        if (PREFILL[i] < 0x3000) order_add(1, (uint16_t)PREFILL[i]);
    for (int i = 0; i < EXTRA_N; i++) order_add(1, (uint16_t)EXTRA_SIGNS[i]);
    for (int k = 0; k < BANNER_TEXT_N; k++) {
        uint16_t u[TEXT_UNITS];
        int n = text_utf16(BANNER_TEXTS[k], u, TEXT_UNITS);
        for (int i = 0; i < n; i++) order_add(1, u[i]);
    }
    for (int i = 0; i < PREFILL_UNITS; i++) order_add(1, (uint16_t)PREFILL[i]);
}

// Up to n more characters of font f's order into its atlas; 1 while any remain.
int font_prefill_step(int f, int n)
{
    if (f < 0 || f >= NUM_FONTS) return 0;
    build_orders();
    int end = prefillNext[f] + n < orderN[f] ? prefillNext[f] + n : orderN[f];
    for (int i = prefillNext[f]; i < end; i++) font_glyph(f, order[f][i]);
    prefillNext[f] = end;
    font_flush(f);
    return end < orderN[f];
}

void font_preload(void)
{
    build_orders();
    for (int f = 0; f < NUM_FONTS; f++) {
        prefillNext[f] = 0;
        font_prefill_step(f, orderN[f]);
    }
}

// At start-up the regular font's list; the banner font (40 px, bold) rasterises what
// the first menu frames show and takes its list FONT_PREFILL_PER_FRAME characters a
// menu frame afterwards (font_prefill_menu), done well before a battle can start.
void font_preload_regular(void)
{
    build_orders();
    prefillNext[0] = prefillNext[1] = 0;
    font_prefill_step(0, orderN[0]);
}

void font_prefill_menu(void)
{
    if (gameState == GS_MENU && prefillNext[1] < orderN[1]) font_prefill_step(1, FONT_PREFILL_PER_FRAME);
}
