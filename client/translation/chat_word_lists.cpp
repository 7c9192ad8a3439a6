// The chat words each guessable language is recognised by: short, frequent
// words of game chat, folded as fold_text leaves them. A word in several
// lists counts for none.
#include "client/translation/chat_languages.h"

namespace chat_translator {
namespace {

constexpr std::string_view kEnglishWords =
    " about after again all also always am and any anybody anyone anything are as ask at back "
    "bad be because been before best better big boss bro buff but buy buying came can cant come "
    "comes coming could did didnt do does doesnt doing done dont down drop dropped each even "
    "ever every farm first for from get gets getting give given go goes going good got guild "
    "guys had has have havent he hello help her here hes hey hi him his hit how i if im in is it "
    "its ive join just keep kill killed killing know lag last let lets level like little log "
    "login long look looking lot made main make man many may me mean more most much my need "
    "needs never new next nice no not now of off oh ok okay old on once one only or other our "
    "out over own party people pet pets place play player please pls plz price put quest really "
    "right said same say see seen sell selling server she should so someone sorry start still "
    "stop such sure take team tell than thank thanks that the their them then there these they "
    "thing think this those thx time to today together too took try trying ty u up ur us use "
    "used very wait wanna want wants was way we well went were what when where which while who "
    "why will with without wont would wow yeah yes yet you your yours ";

constexpr std::string_view kSpanishWords =
    " a abrir aca ahi ahora al algo alguien alguno alla alli amigo anda ano anoche antes aqui "
    "arriba asi ayuda bien buen buenas bueno buenos cada casi cazar claro como compro con contra "
    "creo cual cuando cuanto da dale dar de debe del demas despues dia dias dice digo donde dos "
    "el ella ellos en entonces entre eres es esa ese eso esta estan estar estas este esto estoy "
    "fue fui gracias gran hace hacer haces hacia hasta hay hola hoy igual ir jaja jajaja jeje "
    "jejeje jugar la las le lo los luego lugar mal mas matar me mejor menos mi mientras mismo "
    "momento mucho muere muero muerte muy nada nadie ni ninguno no nos nosotros nuevo nunca o "
    "otra otro para pasa pero poco poder por porque pq precio pronto puede puedes puedo pues q "
    "que quien quiere quieres quiero saber sabes se segun ser si siempre sin sobre solo son soy "
    "su subir tal tambien tampoco tan tanto te tener tengo tiene tienes tmb todo todos toma "
    "trabajo tu tus un una uno usar va vamos vendo ver vez viene viste vos voy xq y ya yo ";

constexpr std::string_view kPolishWords =
    " ale bardzo bez bo byc byl chce chcesz ci cie co coraz cos czas czemu czesc czy dla "
    "dlaczego do dobra dobry dobrze dzieki dziekuje dzien elo gdzie gra gracz i ide ile ja jak "
    "jaki jakis jesli jest jestem jestes jeszcze juz kiedy kto ktos lub ma mam masz mi mna mnie "
    "moge moze mozesz my na nam nas nic nie no o od ona oni ono po pod potem prosze przez przy "
    "sa sie siema sobie spoko ta tak tam te tego teraz to tu ty tylko u w we wiem witam wszystko "
    "wy z za zawsze ze zrobic ";

constexpr std::string_view kPortugueseWords =
    " a agora ainda ajuda algo alguem ali amigo antes ao aqui as assim ate beleza bem blz boa "
    "bom cara com como compro da dar das de dela dele depois dia dias disse do dos e ela ele em "
    "entao essa esse esta estou eu fala fazer fez foi galera gente ha hoje ir isso isto ja kkk "
    "la lugar mais mas me melhor mesmo meu minha muito na nada nao nas ninguem no nos nossa nova "
    "novo nunca o obg obrigada obrigado oi ola onde os ou outra outro para pode por porque pra "
    "preco pro qual quando quanto que quem quer quero sabes se sei sem sempre ser seu sim so "
    "sobre sou sua ta tambem tbm te tem tempo tenho ter teu tirar todo tu tudo um uma vai vamos "
    "vc vcs vendo ver vez vlw voce vou ";

constexpr std::string_view kMalayWords =
    " ada adalah agak air aja akan aku anda apa atau awak ayuh bagus bahawa baik banget banyak "
    "bawah beli belum berapa betul bila bisa boleh buat bukan camne cara cepat dah dalam dan "
    "dapat dari datang dengan di dia dong dulu gak gue guna hanya harga hari ini itu jadi jangan "
    "je jom jual juga kali kami kamu kasih kat kau kawan ke kenapa kita kok korang lagi lah lain "
    "lebih lepas lu macam mahu main maka mana mari masa mau mereka mesti minta mungkin nak nanti "
    "nggak orang org pada pergi pun saja sana sangat saya sebab sedang sekarang semua siapa sih "
    "sikit sini sudah tak takde tapi terima tidak tolong tu udah untuk xde ya yang ";

}  // namespace

constinit const std::array<WordList, 5> word_lists = {{
    {lang::english, kEnglishWords},
    {lang::spanish, kSpanishWords},
    {lang::polish, kPolishWords},
    {lang::portuguese, kPortugueseWords},
    {lang::malay, kMalayWords},
}};

}  // namespace chat_translator
