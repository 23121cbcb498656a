#!/usr/bin/env python3
"""Appends the palette's missing element names to content/words/Words.csv.

Every palette item shows its name through the word key "element_<name>". This script adds
a row, in all ten languages, for each palette item whose key is not in the sheet yet. Rows
already in the sheet are kept byte for byte; the file is replaced atomically. Run it under
`flock /tmp/tessark-shared.lock` since other tools append to the same sheet.

Usage: tools/gen_element_words.py [--check]   (--check only lists what is missing)
"""
import csv
import io
import json
import os
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WORDS = os.path.join(ROOT, "content", "words", "Words.csv")
PALETTE = os.path.join(ROOT, "content", "palette", "Palette.json")
NOTE = "palette element name"

# Column of each language in the sheet (the reader's column map).
COLUMNS = {"en": 2, "de": 5, "id": 9, "tr": 10, "vi": 13, "es": 14, "ms": 17, "pl": 18, "fr": 19, "ru": 22}
ORDER = ["en", "de", "id", "tr", "vi", "es", "ms", "pl", "fr", "ru"]
WIDTH = 23

# Name | English | German | Indonesian | Turkish | Vietnamese | Spanish | Malay | Polish | French | Russian
TABLE = """
Pop|Pop|Knall|Letupan|Küçük patlama|Tiếng nổ|Estallido|Letupan kecil|Pyk|Pop|Хлопок
NExplosion|Nuclear explosion|Nukleare Explosion|Ledakan nuklir|Nükleer patlama|Vụ nổ hạt nhân|Explosión nuclear|Letupan nuklear|Wybuch jądrowy|Explosion nucléaire|Ядерный взрыв
Supernova|Supernova|Supernova|Supernova|Süpernova|Siêu tân tinh|Supernova|Supernova|Supernowa|Supernova|Сверхновая
Tnt|TNT|TNT|TNT|TNT|TNT|TNT|TNT|Trotyl|TNT|Тротил
Grenade|Grenade|Granate|Granat|El bombası|Lựu đạn|Granada|Bom tangan|Granat|Grenade|Граната
HBomb|H-bomb|Wasserstoffbombe|Bom hidrogen|Hidrojen bombası|Bom khinh khí|Bomba H|Bom hidrogen|Bomba wodorowa|Bombe H|Водородная бомба
EmpBomb|EMP bomb|EMP-Bombe|Bom EMP|EMP bombası|Bom EMP|Bomba EMP|Bom EMP|Bomba EMP|Bombe IEM|ЭМИ-бомба
Nitro|Nitro|Nitro|Nitro|Nitro|Nitro|Nitro|Nitro|Nitro|Nitro|Нитро
GreekFire|Greek fire|Griechisches Feuer|Api Yunani|Rum ateşi|Lửa Hy Lạp|Fuego griego|Api Yunani|Ogień grecki|Feu grégeois|Греческий огонь
Fireball|Fireball|Feuerball|Bola api|Ateş topu|Quả cầu lửa|Bola de fuego|Bola api|Kula ognia|Boule de feu|Огненный шар
Antibomb|Antibomb|Antibombe|Antibom|Antibomba|Phản bom|Antibomba|Antibom|Antybomba|Antibombe|Антибомба
HotBomb|Hot bomb|Hitzebombe|Bom panas|Sıcak bomba|Bom nhiệt|Bomba caliente|Bom panas|Gorąca bomba|Bombe chaude|Горячая бомба
AntimatterBomb|Antimatter bomb|Antimateriebombe|Bom antimateri|Antimadde bombası|Bom phản vật chất|Bomba de antimateria|Bom antijirim|Bomba antymaterii|Bombe d'antimatière|Бомба из антиматерии
PartyPopper|Party popper|Partyknaller|Petasan pesta|Konfeti patlatıcı|Pháo giấy|Lanzaconfeti|Peletup parti|Tuba z konfetti|Lance-confettis|Хлопушка
Flashbang|Flashbang|Blendgranate|Granat kejut|Şok bombası|Lựu đạn choáng|Granada aturdidora|Bom tangan kejut|Granat hukowy|Grenade aveuglante|Светошумовая граната
SmokeGrenade|Smoke grenade|Rauchgranate|Granat asap|Sis bombası|Lựu đạn khói|Granada de humo|Bom asap|Granat dymny|Grenade fumigène|Дымовая граната
Landmine|Landmine|Landmine|Ranjau darat|Kara mayını|Mìn|Mina terrestre|Periuk api|Mina lądowa|Mine terrestre|Мина
Earthquake|Earthquake|Erdbeben|Gempa bumi|Deprem|Động đất|Terremoto|Gempa bumi|Trzęsienie ziemi|Séisme|Землетрясение
Armageddon|Armageddon|Armageddon|Armagedon|Kıyamet|Tận thế|Armagedón|Armagedon|Armagedon|Armageddon|Армагеддон
WetSand|Wet sand|Nasser Sand|Pasir basah|Islak kum|Cát ướt|Arena mojada|Pasir basah|Mokry piasek|Sable mouillé|Мокрый песок
Fallout|Fallout|Fallout|Debu radioaktif|Radyoaktif serpinti|Bụi phóng xạ|Lluvia radiactiva|Debu radioaktif|Opad radioaktywny|Retombées radioactives|Радиоактивные осадки
PackedSnow|Packed snow|Festgetretener Schnee|Salju padat|Sıkışmış kar|Tuyết nén|Nieve compacta|Salji padat|Ubity śnieg|Neige tassée|Плотный снег
PackedSand|Packed sand|Verdichteter Sand|Pasir padat|Sıkışmış kum|Cát nén|Arena compacta|Pasir padat|Ubity piasek|Sable tassé|Плотный песок
Ember|Ember|Glut|Bara api|Kor|Than hồng|Brasa|Bara api|Żar|Braise|Тлеющие угли
Charcoal|Charcoal|Holzkohle|Arang|Odun kömürü|Than củi|Carbón vegetal|Arang|Węgiel drzewny|Charbon de bois|Древесный уголь
Random|Random|Zufall|Acak|Rastgele|Ngẫu nhiên|Aleatorio|Rawak|Losowy|Aléatoire|Случайный
Gravel|Gravel|Kies|Kerikil|Çakıl|Sỏi|Grava|Kerikil|Żwir|Gravier|Гравий
Ball|Ball|Ball|Bola|Top|Quả bóng|Pelota|Bola|Piłka|Balle|Мяч
Balloon|Balloon|Ballon|Balon|Balon|Bóng bay|Globo|Belon|Balon|Ballon|Воздушный шар
Antipowder|Antipowder|Antipulver|Antibubuk|Antitoz|Phản bột|Antipolvo|Antiserbuk|Antyproszek|Antipoudre|Антипорошок
Sawdust|Sawdust|Sägemehl|Serbuk gergaji|Talaş|Mùn cưa|Serrín|Habuk kayu|Trociny|Sciure|Опилки
Hail|Hail|Hagel|Hujan es|Dolu|Mưa đá|Granizo|Hujan batu|Grad|Grêle|Град
ClaySoil|Clay soil|Lehmboden|Tanah lempung|Killi toprak|Đất thịt sét|Suelo arcilloso|Tanah lempung|Gleba gliniasta|Sol argileux|Глинистая почва
Paper|Paper|Papier|Kertas|Kâğıt|Giấy|Papel|Kertas|Papier|Papier|Бумага
Malware|Malware|Schadsoftware|Malware|Kötü amaçlı yazılım|Mã độc|Malware|Perisian hasad|Złośliwe oprogramowanie|Logiciel malveillant|Вредоносное ПО
IceNine|Ice-nine|Eis-neun|Es-sembilan|Buz-dokuz|Băng-chín|Hielo-nueve|Ais-sembilan|Lód-dziewięć|Glace-neuf|Лёд-девять
StrangeMatter|Strange matter|Seltsame Materie|Materi aneh|Garip madde|Vật chất lạ|Materia extraña|Jirim aneh|Materia dziwna|Matière étrange|Странная материя
Cloth|Cloth|Stoff|Kain|Kumaş|Vải|Tela|Kain|Tkanina|Tissu|Ткань
Incense|Incense|Räucherwerk|Dupa|Tütsü|Nhang|Incienso|Kemenyan|Kadzidło|Encens|Благовония
Sponge|Sponge|Schwamm|Spons|Sünger|Bọt biển|Esponja|Span|Gąbka|Éponge|Губка
Pyrite|Pyrite|Pyrit|Pirit|Pirit|Pyrit|Pirita|Pirit|Piryt|Pyrite|Пирит
DryIce|Dry ice|Trockeneis|Es kering|Kuru buz|Đá khô|Hielo seco|Ais kering|Suchy lód|Glace carbonique|Сухой лёд
Tuff|Tuff|Tuff|Tufa|Tüf|Đá tuf|Toba|Tuf|Tuf|Tuf|Туф
Sodium|Sodium|Natrium|Natrium|Sodyum|Natri|Sodio|Natrium|Sód|Sodium|Натрий
Calcium|Calcium|Kalzium|Kalsium|Kalsiyum|Canxi|Calcio|Kalsium|Wapń|Calcium|Кальций
Limestone|Limestone|Kalkstein|Batu kapur|Kireçtaşı|Đá vôi|Caliza|Batu kapur|Wapień|Calcaire|Известняк
Quicklime|Quicklime|Branntkalk|Kapur tohor|Sönmemiş kireç|Vôi sống|Cal viva|Kapur tohor|Wapno palone|Chaux vive|Негашёная известь
SlakedLime|Slaked lime|Löschkalk|Kapur padam|Sönmüş kireç|Vôi tôi|Cal apagada|Kapur mati|Wapno gaszone|Chaux éteinte|Гашёная известь
Potassium|Potassium|Kalium|Kalium|Potasyum|Kali|Potasio|Kalium|Potas|Potassium|Калий
Magnesium|Magnesium|Magnesium|Magnesium|Magnezyum|Magie|Magnesio|Magnesium|Magnez|Magnésium|Магний
Slag|Slag|Schlacke|Terak|Cüruf|Xỉ|Escoria|Sanga|Żużel|Scories|Шлак
Amalgam|Amalgam|Amalgam|Amalgam|Amalgam|Hỗn hống|Amalgama|Amalgam|Amalgamat|Amalgame|Амальгама
Sulfur|Sulfur|Schwefel|Belerang|Kükürt|Lưu huỳnh|Azufre|Sulfur|Siarka|Soufre|Сера
CopperSulfate|Copper sulfate|Kupfersulfat|Tembaga sulfat|Bakır sülfat|Đồng sunfat|Sulfato de cobre|Kuprum sulfat|Siarczan miedzi|Sulfate de cuivre|Медный купорос
Loopy|Loopy|Loopy|Loopy|Loopy|Loopy|Loopy|Loopy|Loopy|Loopy|Лупи
Warp|Warp|Warp|Warp|Warp|Dịch chuyển|Warp|Warp|Warp|Warp|Варп
MidasTouch|Midas touch|Midas-Berührung|Sentuhan Midas|Midas dokunuşu|Bàn tay Midas|Toque de Midas|Sentuhan Midas|Dotyk Midasa|Toucher de Midas|Прикосновение Мидаса
Neutron|Neutron|Neutron|Neutron|Nötron|Nơtron|Neutrón|Neutron|Neutron|Neutron|Нейтрон
Proton|Proton|Proton|Proton|Proton|Proton|Protón|Proton|Proton|Proton|Протон
Uranium|Uranium|Uran|Uranium|Uranyum|Urani|Uranio|Uranium|Uran|Uranium|Уран
GoldCoin|Gold coin|Goldmünze|Koin emas|Altın para|Đồng xu vàng|Moneda de oro|Syiling emas|Złota moneta|Pièce d'or|Золотая монета
MetalScrap|Metal scrap|Metallschrott|Besi tua|Hurda metal|Sắt vụn|Chatarra|Besi buruk|Złom|Ferraille|Металлолом
GlassShard|Glass shard|Glasscherbe|Pecahan kaca|Cam kırığı|Mảnh thủy tinh|Vidrio roto|Serpihan kaca|Odłamek szkła|Éclat de verre|Осколок стекла
RadShard|Radioactive shard|Radioaktive Scherbe|Pecahan radioaktif|Radyoaktif kırık|Mảnh phóng xạ|Fragmento radiactivo|Serpihan radioaktif|Radioaktywny odłamek|Éclat radioactif|Радиоактивный осколок
BrickRubble|Brick rubble|Ziegelschutt|Puing bata|Tuğla molozu|Gạch vụn|Escombros de ladrillo|Runtuhan bata|Gruz ceglany|Gravats de brique|Кирпичная крошка
ClayShard|Clay shard|Tonscherbe|Pecahan tanah liat|Kil kırığı|Mảnh đất sét|Fragmento de arcilla|Serpihan tanah liat|Odłamek gliny|Tesson d'argile|Глиняный черепок
PorcelainShard|Porcelain shard|Porzellanscherbe|Pecahan porselen|Porselen kırığı|Mảnh sứ|Fragmento de porcelana|Serpihan porselin|Odłamek porcelany|Éclat de porcelaine|Фарфоровый осколок
Confetti|Confetti|Konfetti|Konfeti|Konfeti|Hoa giấy|Confeti|Konfeti|Konfetti|Confettis|Конфетти
Glitter|Glitter|Glitzer|Gliter|Sim|Kim tuyến|Purpurina|Kerlipan|Brokat|Paillettes|Блёстки
Bead|Bead|Perle|Manik-manik|Boncuk|Hạt cườm|Cuenta|Manik|Koralik|Perle|Бусина
ColorSand|Colored sand|Farbsand|Pasir warna|Renkli kum|Cát màu|Arena de colores|Pasir berwarna|Kolorowy piasek|Sable coloré|Цветной песок
Borax|Borax|Borax|Boraks|Boraks|Hàn the|Bórax|Boraks|Boraks|Borax|Бура
EpsomSalt|Epsom salt|Bittersalz|Garam Epsom|Epsom tuzu|Muối Epsom|Sal de Epsom|Garam Epsom|Sól Epsom|Sel d'Epsom|Английская соль
PotassiumSalt|Potassium salt|Kaliumsalz|Garam kalium|Potasyum tuzu|Muối kali|Sal de potasio|Garam kalium|Sól potasowa|Sel de potassium|Калийная соль
CausticPotash|Caustic potash|Ätzkali|Kalium hidroksida|Kostik potas|Kali ăn da|Potasa cáustica|Kalium hidroksida|Potaż żrący|Potasse caustique|Едкое кали
SodiumAcetate|Sodium acetate|Natriumacetat|Natrium asetat|Sodyum asetat|Natri axetat|Acetato de sodio|Natrium asetat|Octan sodu|Acétate de sodium|Ацетат натрия
Positron|Positron|Positron|Positron|Pozitron|Pôzitron|Positrón|Positron|Pozyton|Positon|Позитрон
MoltenGlass|Molten glass|Glasschmelze|Kaca cair|Erimiş cam|Thủy tinh nóng chảy|Vidrio fundido|Kaca lebur|Stopione szkło|Verre fondu|Расплавленное стекло
MoltenRadGlass|Molten radioactive glass|Radioaktive Glasschmelze|Kaca radioaktif cair|Erimiş radyoaktif cam|Thủy tinh phóng xạ nóng chảy|Vidrio radiactivo fundido|Kaca radioaktif lebur|Stopione szkło radioaktywne|Verre radioactif fondu|Расплавленное радиоактивное стекло
Slush|Slush|Schneematsch|Salju lumer|Sulu kar|Tuyết tan|Aguanieve|Salji cair|Breja|Neige fondue|Слякоть
MoltenSalt|Molten salt|Salzschmelze|Garam cair|Erimiş tuz|Muối nóng chảy|Sal fundida|Garam lebur|Stopiona sól|Sel fondu|Расплавленная соль
MoltenDirt|Molten dirt|Erdschmelze|Tanah cair|Erimiş toprak|Đất nóng chảy|Tierra fundida|Tanah lebur|Stopiona ziemia|Terre fondue|Расплавленная земля
MoltenIron|Molten iron|Eisenschmelze|Besi cair|Erimiş demir|Sắt nóng chảy|Hierro fundido|Besi lebur|Stopione żelazo|Fer fondu|Расплавленное железо
MoltenSteel|Molten steel|Stahlschmelze|Baja cair|Erimiş çelik|Thép nóng chảy|Acero fundido|Keluli lebur|Stopiona stal|Acier fondu|Расплавленная сталь
DirtyWater|Dirty water|Schmutzwasser|Air kotor|Kirli su|Nước bẩn|Agua sucia|Air kotor|Brudna woda|Eau sale|Грязная вода
PoolWater|Pool water|Poolwasser|Air kolam|Havuz suyu|Nước hồ bơi|Agua de piscina|Air kolam|Woda z basenu|Eau de piscine|Вода из бассейна
Antimolten|Antimolten|Antischmelze|Antilelehan|Antierimiş|Phản nóng chảy|Antifundido|Antileburan|Antystop|Antifondu|Антирасплав
Antifluid|Antifluid|Antifluid|Antifluida|Antiakışkan|Phản chất lỏng|Antifluido|Antibendalir|Antyciecz|Antifluide|Антижидкость
MoltenAsh|Molten ash|Ascheschmelze|Abu cair|Erimiş kül|Tro nóng chảy|Ceniza fundida|Abu lebur|Stopiony popiół|Cendre fondue|Расплавленный пепел
LiquidLight|Liquid light|Flüssiges Licht|Cahaya cair|Sıvı ışık|Ánh sáng lỏng|Luz líquida|Cahaya cecair|Płynne światło|Lumière liquide|Жидкий свет
LiquidAmmonia|Liquid ammonia|Flüssiges Ammoniak|Amonia cair|Sıvı amonyak|Amoniac lỏng|Amoníaco líquido|Ammonia cecair|Ciekły amoniak|Ammoniac liquide|Жидкий аммиак
LampOil|Lamp oil|Lampenöl|Minyak lampu|Gaz yağı|Dầu đèn|Aceite de lámpara|Minyak pelita|Olej do lamp|Huile de lampe|Лампадное масло
LiquidPropane|Liquid propane|Flüssigpropan|Propana cair|Sıvı propan|Propan lỏng|Propano líquido|Propana cecair|Ciekły propan|Propane liquide|Жидкий пропан
LiquidMethane|Liquid methane|Flüssigmethan|Metana cair|Sıvı metan|Mê-tan lỏng|Metano líquido|Metana cecair|Ciekły metan|Méthane liquide|Жидкий метан
MoltenStainedGlass|Molten stained glass|Buntglasschmelze|Kaca patri cair|Erimiş vitray|Kính màu nóng chảy|Vidriera fundida|Kaca berwarna lebur|Stopiony witraż|Vitrail fondu|Расплавленный витраж
NeutralAcid|Neutral acid|Neutrale Säure|Asam netral|Nötr asit|Axit trung tính|Ácido neutro|Asid neutral|Obojętny kwas|Acide neutre|Нейтральная кислота
Glue|Glue|Kleber|Lem|Tutkal|Keo|Pegamento|Gam|Klej|Colle|Клей
GrayGoo|Gray goo|Grauer Schleim|Lendir abu-abu|Gri yapışkan|Chất nhờn xám|Plaga gris|Lendir kelabu|Szara maź|Gelée grise|Серая слизь
MoltenPlastic|Molten plastic|Kunststoffschmelze|Plastik cair|Erimiş plastik|Nhựa nóng chảy|Plástico fundido|Plastik lebur|Stopiony plastik|Plastique fondu|Расплавленный пластик
MeltedWax|Melted wax|Geschmolzenes Wachs|Lilin cair|Erimiş balmumu|Sáp chảy|Cera derretida|Lilin cair|Stopiony wosk|Cire fondue|Растопленный воск
MoltenTungsten|Molten tungsten|Wolframschmelze|Tungsten cair|Erimiş tungsten|Vonfram nóng chảy|Tungsteno fundido|Tungsten lebur|Stopiony wolfram|Tungstène fondu|Расплавленный вольфрам
Gallium|Gallium|Gallium|Galium|Galyum|Gali|Galio|Galium|Gal|Gallium|Галлий
MoltenGallium|Molten gallium|Flüssiges Gallium|Galium cair|Erimiş galyum|Gali nóng chảy|Galio fundido|Galium lebur|Stopiony gal|Gallium fondu|Расплавленный галлий
MoltenCopper|Molten copper|Kupferschmelze|Tembaga cair|Erimiş bakır|Đồng nóng chảy|Cobre fundido|Tembaga lebur|Stopiona miedź|Cuivre fondu|Расплавленная медь
MoltenCopperSulfate|Molten copper sulfate|Kupfersulfatschmelze|Tembaga sulfat cair|Erimiş bakır sülfat|Đồng sunfat nóng chảy|Sulfato de cobre fundido|Kuprum sulfat lebur|Stopiony siarczan miedzi|Sulfate de cuivre fondu|Расплавленный медный купорос
MoltenGold|Molten gold|Goldschmelze|Emas cair|Erimiş altın|Vàng nóng chảy|Oro fundido|Emas lebur|Stopione złoto|Or fondu|Расплавленное золото
MoltenSilver|Molten silver|Silberschmelze|Perak cair|Erimiş gümüş|Bạc nóng chảy|Plata fundida|Perak lebur|Stopione srebro|Argent fondu|Расплавленное серебро
MoltenNickel|Molten nickel|Nickelschmelze|Nikel cair|Erimiş nikel|Niken nóng chảy|Níquel fundido|Nikel lebur|Stopiony nikiel|Nickel fondu|Расплавленный никель
MoltenTin|Molten tin|Zinnschmelze|Timah cair|Erimiş kalay|Thiếc nóng chảy|Estaño fundido|Timah lebur|Stopiona cyna|Étain fondu|Расплавленное олово
MoltenLead|Molten lead|Bleischmelze|Timbal cair|Erimiş kurşun|Chì nóng chảy|Plomo fundido|Plumbum lebur|Stopiony ołów|Plomb fondu|Расплавленный свинец
MoltenSolder|Molten solder|Flüssiges Lot|Timah solder cair|Erimiş lehim|Thiếc hàn nóng chảy|Soldadura fundida|Pateri lebur|Stopiony lut|Soudure fondue|Расплавленный припой
MoltenTuff|Molten tuff|Tuffschmelze|Tufa cair|Erimiş tüf|Đá tuf nóng chảy|Toba fundida|Tuf lebur|Stopiony tuf|Tuf fondu|Расплавленный туф
Soap|Soap|Seife|Sabun|Sabun|Xà phòng|Jabón|Sabun|Mydło|Savon|Мыло
Bleach|Bleach|Bleichmittel|Pemutih|Çamaşır suyu|Thuốc tẩy|Lejía|Peluntur|Wybielacz|Eau de Javel|Отбеливатель
LiquidChlorine|Liquid chlorine|Flüssiges Chlor|Klorin cair|Sıvı klor|Clo lỏng|Cloro líquido|Klorin cecair|Ciekły chlor|Chlore liquide|Жидкий хлор
Dye|Dye|Farbstoff|Pewarna|Boya|Thuốc nhuộm|Tinte|Pewarna|Barwnik|Teinture|Краситель
Ink|Ink|Tinte|Tinta|Mürekkep|Mực|Tinta|Dakwat|Atrament|Encre|Чернила
Vaccine|Vaccine|Impfstoff|Vaksin|Aşı|Vắc-xin|Vacuna|Vaksin|Szczepionka|Vaccin|Вакцина
Antibody|Antibody|Antikörper|Antibodi|Antikor|Kháng thể|Anticuerpo|Antibodi|Przeciwciało|Anticorps|Антитело
Infection|Infection|Infektion|Infeksi|Enfeksiyon|Nhiễm trùng|Infección|Jangkitan|Infekcja|Infection|Инфекция
Poison|Poison|Gift|Racun|Zehir|Chất độc|Veneno|Racun|Trucizna|Poison|Яд
Antidote|Antidote|Gegengift|Penawar racun|Panzehir|Thuốc giải độc|Antídoto|Penawar racun|Odtrutka|Antidote|Противоядие
LiquidHydrogen|Liquid hydrogen|Flüssiger Wasserstoff|Hidrogen cair|Sıvı hidrojen|Hiđrô lỏng|Hidrógeno líquido|Hidrogen cecair|Ciekły wodór|Hydrogène liquide|Жидкий водород
LiquidOxygen|Liquid oxygen|Flüssiger Sauerstoff|Oksigen cair|Sıvı oksijen|Ôxy lỏng|Oxígeno líquido|Oksigen cecair|Ciekły tlen|Oxygène liquide|Жидкий кислород
LiquidNitrogen|Liquid nitrogen|Flüssiger Stickstoff|Nitrogen cair|Sıvı azot|Nitơ lỏng|Nitrógeno líquido|Nitrogen cecair|Ciekły azot|Azote liquide|Жидкий азот
LiquidHelium|Liquid helium|Flüssiges Helium|Helium cair|Sıvı helyum|Heli lỏng|Helio líquido|Helium cecair|Ciekły hel|Hélium liquide|Жидкий гелий
MoltenSodium|Molten sodium|Natriumschmelze|Natrium cair|Erimiş sodyum|Natri nóng chảy|Sodio fundido|Natrium lebur|Stopiony sód|Sodium fondu|Расплавленный натрий
MoltenCalcium|Molten calcium|Kalziumschmelze|Kalsium cair|Erimiş kalsiyum|Canxi nóng chảy|Calcio fundido|Kalsium lebur|Stopiony wapń|Calcium fondu|Расплавленный кальций
MoltenPotassium|Molten potassium|Kaliumschmelze|Kalium cair|Erimiş potasyum|Kali nóng chảy|Potasio fundido|Kalium lebur|Stopiony potas|Potassium fondu|Расплавленный калий
MoltenMagnesium|Molten magnesium|Magnesiumschmelze|Magnesium cair|Erimiş magnezyum|Magie nóng chảy|Magnesio fundido|Magnesium lebur|Stopiony magnez|Magnésium fondu|Расплавленный магний
MoltenThermite|Molten thermite|Thermitschmelze|Termit cair|Erimiş termit|Thermit nóng chảy|Termita fundida|Termit lebur|Stopiony termit|Thermite fondue|Расплавленный термит
MoltenAluminum|Molten aluminum|Aluminiumschmelze|Aluminium cair|Erimiş alüminyum|Nhôm nóng chảy|Aluminio fundido|Aluminium lebur|Stopione aluminium|Aluminium fondu|Расплавленный алюминий
MoltenZinc|Molten zinc|Zinkschmelze|Seng cair|Erimiş çinko|Kẽm nóng chảy|Zinc fundido|Zink lebur|Stopiony cynk|Zinc fondu|Расплавленный цинк
LiquidNeon|Liquid neon|Flüssiges Neon|Neon cair|Sıvı neon|Neon lỏng|Neón líquido|Neon cecair|Ciekły neon|Néon liquide|Жидкий неон
LiquidStench|Liquid stench|Flüssiger Gestank|Bau busuk cair|Sıvı kötü koku|Mùi hôi lỏng|Hedor líquido|Bau busuk cecair|Płynny smród|Puanteur liquide|Жидкая вонь
Perfume|Perfume|Parfüm|Parfum|Parfüm|Nước hoa|Perfume|Minyak wangi|Perfumy|Parfum|Духи
Cyanide|Cyanide|Zyanid|Sianida|Siyanür|Xyanua|Cianuro|Sianida|Cyjanek|Cyanure|Цианид
LiquidOzone|Liquid ozone|Flüssiges Ozon|Ozon cair|Sıvı ozon|Ôzôn lỏng|Ozono líquido|Ozon cecair|Ciekły ozon|Ozone liquide|Жидкий озон
MoltenSulfur|Molten sulfur|Schwefelschmelze|Belerang cair|Erimiş kükürt|Lưu huỳnh nóng chảy|Azufre fundido|Sulfur lebur|Stopiona siarka|Soufre fondu|Расплавленная сера
MoltenUranium|Molten uranium|Uranschmelze|Uranium cair|Erimiş uranyum|Urani nóng chảy|Uranio fundido|Uranium lebur|Stopiony uran|Uranium fondu|Расплавленный уран
PrimordialSoup|Primordial soup|Ursuppe|Sup purba|İlkel çorba|Súp nguyên thủy|Sopa primordial|Sup primordial|Zupa pierwotna|Soupe primordiale|Первичный бульон
MoltenSlag|Molten slag|Flüssige Schlacke|Terak cair|Erimiş cüruf|Xỉ nóng chảy|Escoria fundida|Sanga lebur|Stopiony żużel|Scories fondues|Расплавленный шлак
MoltenBrick|Molten brick|Ziegelschmelze|Bata cair|Erimiş tuğla|Gạch nóng chảy|Ladrillo fundido|Bata lebur|Stopiona cegła|Brique fondue|Расплавленный кирпич
MoltenGalvanizedSteel|Molten galvanized steel|Schmelze aus verzinktem Stahl|Baja galvanis cair|Erimiş galvanizli çelik|Thép mạ kẽm nóng chảy|Acero galvanizado fundido|Keluli tergalvani lebur|Stopiona stal ocynkowana|Acier galvanisé fondu|Расплавленная оцинкованная сталь
MoltenBrass|Molten brass|Messingschmelze|Kuningan cair|Erimiş pirinç|Đồng thau nóng chảy|Latón fundido|Loyang lebur|Stopiony mosiądz|Laiton fondu|Расплавленная латунь
MoltenBronze|Molten bronze|Bronzeschmelze|Perunggu cair|Erimiş bronz|Đồng thiếc nóng chảy|Bronce fundido|Gangsa lebur|Stopiony brąz|Bronze fondu|Расплавленная бронза
MoltenSterling|Molten sterling silver|Sterlingsilberschmelze|Perak sterling cair|Erimiş sterlin gümüş|Bạc sterling nóng chảy|Plata de ley fundida|Perak sterling lebur|Stopione srebro próby 925|Argent sterling fondu|Расплавленное стерлинговое серебро
MoltenRoseGold|Molten rose gold|Roségoldschmelze|Emas mawar cair|Erimiş pembe altın|Vàng hồng nóng chảy|Oro rosa fundido|Emas merah jambu lebur|Stopione różowe złoto|Or rose fondu|Расплавленное розовое золото
MoltenPurpleGold|Molten purple gold|Purpurgoldschmelze|Emas ungu cair|Erimiş mor altın|Vàng tím nóng chảy|Oro púrpura fundido|Emas ungu lebur|Stopione fioletowe złoto|Or violet fondu|Расплавленное фиолетовое золото
MoltenBlueGold|Molten blue gold|Blaugoldschmelze|Emas biru cair|Erimiş mavi altın|Vàng xanh nóng chảy|Oro azul fundido|Emas biru lebur|Stopione niebieskie złoto|Or bleu fondu|Расплавленное синее золото
MoltenElectrum|Molten electrum|Elektrumschmelze|Elektrum cair|Erimiş elektrum|Electrum nóng chảy|Electro fundido|Elektrum lebur|Stopiony elektrum|Électrum fondu|Расплавленный электрум
MoltenPyrite|Molten pyrite|Pyritschmelze|Pirit cair|Erimiş pirit|Pyrit nóng chảy|Pirita fundida|Pirit lebur|Stopiony piryt|Pyrite fondue|Расплавленный пирит
MoltenAmalgam|Molten amalgam|Amalgamschmelze|Amalgam cair|Erimiş amalgam|Hỗn hống nóng chảy|Amalgama fundida|Amalgam lebur|Stopiony amalgamat|Amalgame fondu|Расплавленная амальгама
MoltenAlga|Molten alga|Alga-Schmelze|Alga cair|Erimiş alga|Alga nóng chảy|Alga fundida|Alga lebur|Stopiona alga|Alga fondu|Расплавленная алга
MoltenMetalScrap|Molten metal scrap|Schrottschmelze|Besi tua cair|Erimiş hurda metal|Sắt vụn nóng chảy|Chatarra fundida|Besi buruk lebur|Stopiony złom|Ferraille fondue|Расплавленный металлолом
MoltenBorax|Molten borax|Boraxschmelze|Boraks cair|Erimiş boraks|Hàn the nóng chảy|Bórax fundido|Boraks lebur|Stopiony boraks|Borax fondu|Расплавленная бура
MoltenEpsomSalt|Molten Epsom salt|Bittersalzschmelze|Garam Epsom cair|Erimiş Epsom tuzu|Muối Epsom nóng chảy|Sal de Epsom fundida|Garam Epsom lebur|Stopiona sól Epsom|Sel d'Epsom fondu|Расплавленная английская соль
MoltenPotassiumSalt|Molten potassium salt|Kaliumsalzschmelze|Garam kalium cair|Erimiş potasyum tuzu|Muối kali nóng chảy|Sal de potasio fundida|Garam kalium lebur|Stopiona sól potasowa|Sel de potassium fondu|Расплавленная калийная соль
MoltenCausticPotash|Molten caustic potash|Ätzkalischmelze|Kalium hidroksida cair|Erimiş kostik potas|Kali ăn da nóng chảy|Potasa cáustica fundida|Kalium hidroksida lebur|Stopiony potaż żrący|Potasse caustique fondue|Расплавленное едкое кали
MoltenSodiumAcetate|Molten sodium acetate|Natriumacetatschmelze|Natrium asetat cair|Erimiş sodyum asetat|Natri axetat nóng chảy|Acetato de sodio fundido|Natrium asetat lebur|Stopiony octan sodu|Acétate de sodium fondu|Расплавленный ацетат натрия
Radiation|Radiation|Strahlung|Radiasi|Radyasyon|Phóng xạ|Radiación|Sinaran|Promieniowanie|Radiation|Радиация
RadSteam|Radioactive steam|Radioaktiver Dampf|Uap radioaktif|Radyoaktif buhar|Hơi nước phóng xạ|Vapor radiactivo|Wap radioaktif|Radioaktywna para|Vapeur radioactive|Радиоактивный пар
RadCloud|Radioactive cloud|Radioaktive Wolke|Awan radioaktif|Radyoaktif bulut|Mây phóng xạ|Nube radiactiva|Awan radioaktif|Radioaktywna chmura|Nuage radioactif|Радиоактивное облако
SnowCloud|Snow cloud|Schneewolke|Awan salju|Kar bulutu|Mây tuyết|Nube de nieve|Awan salji|Chmura śnieżna|Nuage de neige|Снежная туча
ThunderCloud|Thunder cloud|Gewitterwolke|Awan petir|Fırtına bulutu|Mây giông|Nube de tormenta|Awan ribut petir|Chmura burzowa|Nuage d'orage|Грозовая туча
AcidGas|Acid gas|Säuregas|Gas asam|Asit gazı|Khí axit|Gas ácido|Gas asid|Gaz kwasowy|Gaz acide|Кислотный газ
AcidCloud|Acid cloud|Säurewolke|Awan asam|Asit bulutu|Mây axit|Nube ácida|Awan asid|Kwaśna chmura|Nuage acide|Кислотная туча
ColdFire|Cold fire|Kaltes Feuer|Api dingin|Soğuk ateş|Lửa lạnh|Fuego frío|Api sejuk|Zimny ogień|Feu froid|Холодный огонь
Dust|Dust|Staub|Debu|Toz|Bụi|Polvo|Habuk|Kurz|Poussière|Пыль
Nitrogen|Nitrogen|Stickstoff|Nitrogen|Azot|Nitơ|Nitrógeno|Nitrogen|Azot|Azote|Азот
Helium|Helium|Helium|Helium|Helyum|Heli|Helio|Helium|Hel|Hélium|Гелий
Anesthesia|Anesthesia|Narkosegas|Gas bius|Anestezi|Thuốc mê|Anestesia|Gas bius|Narkoza|Anesthésie|Наркоз
CarbonDioxide|Carbon dioxide|Kohlendioxid|Karbon dioksida|Karbondioksit|Cacbon điôxít|Dióxido de carbono|Karbon dioksida|Dwutlenek węgla|Dioxyde de carbone|Углекислый газ
Bubble|Bubble|Blase|Gelembung|Kabarcık|Bong bóng|Burbuja|Gelembung|Bańka|Bulle|Пузырь
Ammonia|Ammonia|Ammoniak|Amonia|Amonyak|Amoniac|Amoníaco|Ammonia|Amoniak|Ammoniac|Аммиак
Propane|Propane|Propan|Propana|Propan|Propan|Propano|Propana|Propan|Propane|Пропан
Foam|Foam|Schaum|Busa|Köpük|Bọt|Espuma|Buih|Piana|Mousse|Пена
Dioxin|Dioxin|Dioxin|Dioksin|Dioksin|Điôxin|Dioxina|Dioksin|Dioksyna|Dioxine|Диоксин
GalliumGas|Gallium vapor|Galliumdampf|Uap galium|Galyum buharı|Hơi gali|Vapor de galio|Wap galium|Opary galu|Vapeur de gallium|Пары галлия
AlcoholGas|Alcohol vapor|Alkoholdampf|Uap alkohol|Alkol buharı|Hơi cồn|Vapor de alcohol|Wap alkohol|Opary alkoholu|Vapeur d'alcool|Пары спирта
Chlorine|Chlorine|Chlor|Klorin|Klor|Clo|Cloro|Klorin|Chlor|Chlore|Хлор
MercuryGas|Mercury vapor|Quecksilberdampf|Uap raksa|Cıva buharı|Hơi thủy ngân|Vapor de mercurio|Wap merkuri|Opary rtęci|Vapeur de mercure|Пары ртути
PoisonGas|Poison gas|Giftgas|Gas beracun|Zehirli gaz|Khí độc|Gas venenoso|Gas beracun|Gaz trujący|Gaz toxique|Ядовитый газ
SodiumGas|Sodium vapor|Natriumdampf|Uap natrium|Sodyum buharı|Hơi natri|Vapor de sodio|Wap natrium|Opary sodu|Vapeur de sodium|Пары натрия
PotassiumGas|Potassium vapor|Kaliumdampf|Uap kalium|Potasyum buharı|Hơi kali|Vapor de potasio|Wap kalium|Opary potasu|Vapeur de potassium|Пары калия
Neon|Neon|Neon|Neon|Neon|Neon|Neón|Neon|Neon|Néon|Неон
Smog|Smog|Smog|Kabut asap|Duman sisi|Khói bụi|Esmog|Jerebu|Smog|Smog|Смог
Stench|Stench|Gestank|Bau busuk|Kötü koku|Mùi hôi|Hedor|Bau busuk|Smród|Puanteur|Вонь
Fragrance|Fragrance|Duft|Wewangian|Güzel koku|Hương thơm|Fragancia|Wangian|Zapach|Senteur|Аромат
CyanideGas|Cyanide gas|Zyanidgas|Gas sianida|Siyanür gazı|Khí xyanua|Gas de cianuro|Gas sianida|Gaz cyjankowy|Gaz de cyanure|Цианистый газ
Ozone|Ozone|Ozon|Ozon|Ozon|Ôzôn|Ozono|Ozon|Ozon|Ozone|Озон
HailCloud|Hail cloud|Hagelwolke|Awan hujan es|Dolu bulutu|Mây mưa đá|Nube de granizo|Awan hujan batu|Chmura gradowa|Nuage de grêle|Градовая туча
Sandstorm|Sandstorm|Sandsturm|Badai pasir|Kum fırtınası|Bão cát|Tormenta de arena|Ribut pasir|Burza piaskowa|Tempête de sable|Песчаная буря
Pyrocumulus|Pyrocumulus|Pyrocumulus|Pirokumulus|Pirokümülüs|Mây tích lửa|Pirocúmulo|Pirokumulus|Pyrocumulus|Pyrocumulus|Пирокумулюс
FireCloud|Fire cloud|Feuerwolke|Awan api|Ateş bulutu|Mây lửa|Nube de fuego|Awan api|Ognista chmura|Nuage de feu|Огненное облако
ColorSmoke|Colored smoke|Farbrauch|Asap warna|Renkli duman|Khói màu|Humo de colores|Asap berwarna|Kolorowy dym|Fumée colorée|Цветной дым
SprayPaint|Spray paint|Sprühfarbe|Cat semprot|Sprey boya|Sơn xịt|Pintura en aerosol|Cat sembur|Farba w sprayu|Peinture en aérosol|Аэрозольная краска
SulfurGas|Sulfur gas|Schwefelgas|Gas belerang|Kükürt gazı|Khí lưu huỳnh|Gas de azufre|Gas sulfur|Gaz siarkowy|Gaz sulfureux|Сернистый газ
Basalt|Basalt|Basalt|Basal|Bazalt|Đá bazan|Basalto|Basalt|Bazalt|Basalte|Базальт
RadGlass|Radioactive glass|Radioaktives Glas|Kaca radioaktif|Radyoaktif cam|Thủy tinh phóng xạ|Vidrio radiactivo|Kaca radioaktif|Szkło radioaktywne|Verre radioactif|Радиоактивное стекло
AcidIce|Acid ice|Säureeis|Es asam|Asit buzu|Băng axit|Hielo ácido|Ais asid|Kwasowy lód|Glace acide|Кислотный лёд
RockWall|Rock wall|Felswand|Dinding batu|Kaya duvar|Tường đá|Muro de roca|Dinding batu|Kamienna ściana|Mur de roche|Каменная стена
Mudstone|Mudstone|Tonstein|Batu lumpur|Çamurtaşı|Đá bùn|Lutita|Batu lumpur|Mułowiec|Argilite|Аргиллит
Permafrost|Permafrost|Permafrost|Ibun abadi|Donmuş toprak|Băng vĩnh cửu|Permafrost|Ibun abadi|Wieczna zmarzlina|Pergélisol|Вечная мерзлота
Steel|Steel|Stahl|Baja|Çelik|Thép|Acero|Keluli|Stal|Acier|Сталь
Wall|Wall|Wand|Dinding|Duvar|Tường|Muro|Dinding|Ściana|Mur|Стена
Rime|Rime|Raureif|Bunga es|Kırağı|Sương muối|Escarcha|Fros|Szadź|Givre|Изморозь
Lattice|Lattice|Gitter|Kisi-kisi|Kafes|Mạng lưới|Celosía|Kekisi|Krata|Treillis|Решётка
StainedGlass|Stained glass|Buntglas|Kaca patri|Vitray|Kính màu|Vidriera|Kaca berwarna|Witraż|Vitrail|Витраж
Ruins|Ruins|Ruinen|Reruntuhan|Harabeler|Tàn tích|Ruinas|Runtuhan|Ruiny|Ruines|Руины
Porcelain|Porcelain|Porzellan|Porselen|Porselen|Sứ|Porcelana|Porselin|Porcelana|Porcelaine|Фарфор
Plastic|Plastic|Kunststoff|Plastik|Plastik|Nhựa|Plástico|Plastik|Plastik|Plastique|Пластик
Cellulose|Cellulose|Zellulose|Selulosa|Selüloz|Xenlulozơ|Celulosa|Selulosa|Celuloza|Cellulose|Целлюлоза
Insulation|Insulation|Dämmstoff|Insulasi|Yalıtım|Vật liệu cách nhiệt|Aislante|Penebat|Izolacja|Isolant|Утеплитель
GalvanizedSteel|Galvanized steel|Verzinkter Stahl|Baja galvanis|Galvanizli çelik|Thép mạ kẽm|Acero galvanizado|Keluli tergalvani|Stal ocynkowana|Acier galvanisé|Оцинкованная сталь
Zinc|Zinc|Zink|Seng|Çinko|Kẽm|Zinc|Zink|Cynk|Zinc|Цинк
Silver|Silver|Silber|Perak|Gümüş|Bạc|Plata|Perak|Srebro|Argent|Серебро
Tin|Tin|Zinn|Timah|Kalay|Thiếc|Estaño|Timah|Cyna|Étain|Олово
Lead|Lead|Blei|Timbal|Kurşun|Chì|Plomo|Plumbum|Ołów|Plomb|Свинец
Nickel|Nickel|Nickel|Nikel|Nikel|Niken|Níquel|Nikel|Nikiel|Nickel|Никель
Aluminum|Aluminum|Aluminium|Aluminium|Alüminyum|Nhôm|Aluminio|Aluminium|Aluminium|Aluminium|Алюминий
Tungsten|Tungsten|Wolfram|Tungsten|Tungsten|Vonfram|Tungsteno|Tungsten|Wolfram|Tungstène|Вольфрам
Brass|Brass|Messing|Kuningan|Pirinç|Đồng thau|Latón|Loyang|Mosiądz|Laiton|Латунь
Bronze|Bronze|Bronze|Perunggu|Bronz|Đồng thiếc|Bronce|Gangsa|Brąz|Bronze|Бронза
Sterling|Sterling silver|Sterlingsilber|Perak sterling|Sterlin gümüş|Bạc sterling|Plata de ley|Perak sterling|Srebro próby 925|Argent sterling|Стерлинговое серебро
RoseGold|Rose gold|Roségold|Emas mawar|Pembe altın|Vàng hồng|Oro rosa|Emas merah jambu|Różowe złoto|Or rose|Розовое золото
PurpleGold|Purple gold|Purpurgold|Emas ungu|Mor altın|Vàng tím|Oro púrpura|Emas ungu|Fioletowe złoto|Or violet|Фиолетовое золото
BlueGold|Blue gold|Blaugold|Emas biru|Mavi altın|Vàng xanh|Oro azul|Emas biru|Niebieskie złoto|Or bleu|Синее золото
Electrum|Electrum|Elektrum|Elektrum|Elektrum|Electrum|Electro|Elektrum|Elektrum|Électrum|Электрум
Solder|Solder|Lot|Timah solder|Lehim|Thiếc hàn|Soldadura|Pateri|Lut|Soudure|Припой
NitrogenIce|Nitrogen ice|Stickstoffeis|Es nitrogen|Azot buzu|Băng nitơ|Hielo de nitrógeno|Ais nitrogen|Lód azotowy|Glace d'azote|Азотный лёд
Particleboard|Particleboard|Spanplatte|Papan partikel|Sunta|Ván dăm|Aglomerado|Papan serpai|Płyta wiórowa|Aggloméré|ДСП
SolidMercury|Solid mercury|Festes Quecksilber|Raksa padat|Katı cıva|Thủy ngân rắn|Mercurio sólido|Merkuri pepejal|Stała rtęć|Mercure solide|Твёрдая ртуть
PoisonIce|Poison ice|Gifteis|Es beracun|Zehirli buz|Băng độc|Hielo venenoso|Ais beracun|Trujący lód|Glace empoisonnée|Ядовитый лёд
OxidizedCopper|Oxidized copper|Oxidiertes Kupfer|Tembaga teroksidasi|Oksitlenmiş bakır|Đồng bị ôxy hóa|Cobre oxidado|Tembaga teroksida|Utleniona miedź|Cuivre oxydé|Окисленная медь
BakedClay|Baked clay|Gebrannter Ton|Tanah liat bakar|Pişmiş kil|Đất nung|Arcilla cocida|Tanah liat bakar|Wypalana glina|Terre cuite|Обожжённая глина
SaltIce|Salt ice|Salzeis|Es garam|Tuzlu buz|Băng muối|Hielo salado|Ais garam|Słony lód|Glace salée|Солёный лёд
DirtyIce|Dirty ice|Schmutziges Eis|Es kotor|Kirli buz|Băng bẩn|Hielo sucio|Ais kotor|Brudny lód|Glace sale|Грязный лёд
PoolIce|Pool ice|Pooleis|Es kolam|Havuz buzu|Băng hồ bơi|Hielo de piscina|Ais kolam|Lód z basenu|Glace de piscine|Лёд из бассейна
SlimeIce|Frozen slime|Gefrorener Schleim|Lendir beku|Donmuş balçık|Chất nhờn đông lạnh|Limo congelado|Lendir beku|Zamarznięty szlam|Slime gelé|Замёрзшая слизь
Antiice|Anti-ice|Antieis|Anti-es|Antibuz|Phản băng|Antihielo|Anti-ais|Antylód|Antiglace|Антилёд
AmmoniaIce|Ammonia ice|Ammoniakeis|Es amonia|Amonyak buzu|Băng amoniac|Hielo de amoníaco|Ais ammonia|Lód amoniakalny|Glace d'ammoniac|Аммиачный лёд
PropaneIce|Propane ice|Propaneis|Es propana|Propan buzu|Băng propan|Hielo de propano|Ais propana|Lód propanowy|Glace de propane|Пропановый лёд
MethaneIce|Methane ice|Methaneis|Es metana|Metan buzu|Băng mê-tan|Hielo de metano|Ais metana|Lód metanowy|Glace de méthane|Метановый лёд
AlcoholIce|Alcohol ice|Alkoholeis|Es alkohol|Alkol buzu|Băng cồn|Hielo de alcohol|Ais alkohol|Lód alkoholowy|Glace d'alcool|Спиртовой лёд
BleachIce|Bleach ice|Bleichmitteleis|Es pemutih|Çamaşır suyu buzu|Băng thuốc tẩy|Hielo de lejía|Ais peluntur|Lód z wybielacza|Glace de javel|Лёд из отбеливателя
ChlorineIce|Chlorine ice|Chloreis|Es klorin|Klor buzu|Băng clo|Hielo de cloro|Ais klorin|Lód chlorowy|Glace de chlore|Хлорный лёд
FrozenInk|Frozen ink|Gefrorene Tinte|Tinta beku|Donmuş mürekkep|Mực đông lạnh|Tinta congelada|Dakwat beku|Zamarznięty atrament|Encre gelée|Замёрзшие чернила
BloodIce|Frozen blood|Gefrorenes Blut|Darah beku|Donmuş kan|Máu đông lạnh|Sangre congelada|Darah beku|Zamarznięta krew|Sang gelé|Замёрзшая кровь
AntibodyIce|Frozen antibodies|Gefrorene Antikörper|Antibodi beku|Donmuş antikor|Kháng thể đông lạnh|Anticuerpos congelados|Antibodi beku|Zamarznięte przeciwciała|Anticorps gelés|Замёрзшие антитела
InfectionIce|Frozen infection|Gefrorene Infektion|Infeksi beku|Donmuş enfeksiyon|Nhiễm trùng đông lạnh|Infección congelada|Jangkitan beku|Zamarznięta infekcja|Infection gelée|Замёрзшая инфекция
HydrogenIce|Hydrogen ice|Wasserstoffeis|Es hidrogen|Hidrojen buzu|Băng hiđrô|Hielo de hidrógeno|Ais hidrogen|Lód wodorowy|Glace d'hydrogène|Водородный лёд
OxygenIce|Oxygen ice|Sauerstoffeis|Es oksigen|Oksijen buzu|Băng ôxy|Hielo de oxígeno|Ais oksigen|Lód tlenowy|Glace d'oxygène|Кислородный лёд
NeonIce|Neon ice|Neoneis|Es neon|Neon buzu|Băng neon|Hielo de neón|Ais neon|Lód neonowy|Glace de néon|Неоновый лёд
CyanideIce|Cyanide ice|Zyanideis|Es sianida|Siyanür buzu|Băng xyanua|Hielo de cianuro|Ais sianida|Lód cyjankowy|Glace de cyanure|Цианидный лёд
FrozenNitro|Frozen nitro|Gefrorenes Nitro|Nitro beku|Donmuş nitro|Nitro đông lạnh|Nitro congelado|Nitro beku|Zamarznięte nitro|Nitro gelé|Замёрзшее нитро
TreeBranch|Tree branch|Ast|Dahan pohon|Ağaç dalı|Cành cây|Rama|Dahan pokok|Gałąź|Branche|Ветка
Fiber|Fiber|Faser|Serat|Lif|Sợi|Fibra|Gentian|Włókno|Fibre|Волокно
DeadPlant|Dead plant|Tote Pflanze|Tanaman mati|Ölü bitki|Cây chết|Planta muerta|Tumbuhan mati|Martwa roślina|Plante morte|Мёртвое растение
FrozenPlant|Frozen plant|Gefrorene Pflanze|Tanaman beku|Donmuş bitki|Cây đông lạnh|Planta congelada|Tumbuhan beku|Zamarznięta roślina|Plante gelée|Замёрзшее растение
Algae|Algae|Algen|Ganggang|Yosun|Tảo|Algas|Alga|Glony|Algues|Водоросли
Cell|Cell|Zelle|Sel|Hücre|Tế bào|Célula|Sel|Komórka|Cellule|Клетка
Cancer|Cancer|Krebs|Kanker|Kanser|Ung thư|Cáncer|Kanser|Rak|Cancer|Рак
Dna|DNA|DNA|DNA|DNA|ADN|ADN|DNA|DNA|ADN|ДНК
Plague|Plague|Pest|Wabah|Veba|Dịch hạch|Peste|Wabak|Dżuma|Peste|Чума
FrozenWorm|Frozen worm|Gefrorener Wurm|Cacing beku|Donmuş solucan|Giun đông lạnh|Gusano congelado|Cacing beku|Zamarznięty robak|Ver gelé|Замёрзший червь
Flea|Flea|Floh|Kutu|Pire|Bọ chét|Pulga|Kutu|Pchła|Puce|Блоха
Termite|Termite|Termite|Rayap|Beyaz karınca|Mối|Termita (insecto)|Anai-anai|Termit (owad)|Termite|Термит (насекомое)
Web|Web|Spinnennetz|Jaring laba-laba|Örümcek ağı|Mạng nhện|Telaraña|Sarang labah-labah|Pajęczyna|Toile d'araignée|Паутина
Fly|Fly|Fliege|Lalat|Sinek|Ruồi|Mosca|Lalat|Mucha|Mouche|Муха
Firefly|Firefly|Glühwürmchen|Kunang-kunang|Ateş böceği|Đom đóm|Luciérnaga|Kelip-kelip|Świetlik|Luciole|Светлячок
Hive|Hive|Bienenstock|Sarang lebah|Arı kovanı|Tổ ong|Colmena|Sarang lebah|Ul|Ruche|Улей
StinkBug|Stink bug|Stinkwanze|Kepik busuk|Pis böcek|Bọ xít|Chinche apestosa|Pianggang|Pluskwiak|Punaise|Клоп-вонючка
DeadBug|Dead bug|Totes Insekt|Serangga mati|Ölü böcek|Côn trùng chết|Insecto muerto|Serangga mati|Martwy owad|Insecte mort|Мёртвый жук
FrozenFrog|Frozen frog|Gefrorener Frosch|Katak beku|Donmuş kurbağa|Ếch đông lạnh|Rana congelada|Katak beku|Zamarznięta żaba|Grenouille gelée|Замёрзшая лягушка
Tadpole|Tadpole|Kaulquappe|Berudu|İribaş|Nòng nọc|Renacuajo|Berudu|Kijanka|Têtard|Головастик
FrozenFish|Frozen fish|Gefrorener Fisch|Ikan beku|Donmuş balık|Cá đông lạnh|Pez congelado|Ikan beku|Zamarznięta ryba|Poisson gelé|Замёрзшая рыба
Slug|Slug|Nacktschnecke|Siput telanjang|Sümüklü böcek|Sên trần|Babosa|Siput bogel|Ślimak nagi|Limace|Слизень
Snail|Snail|Schnecke|Siput|Salyangoz|Ốc sên|Caracol|Siput|Ślimak|Escargot|Улитка
Udder|Udder|Euter|Ambing|İnek memesi|Bầu vú|Ubre|Ambing|Wymię|Pis|Вымя
BoneMarrow|Bone marrow|Knochenmark|Sumsum tulang|Kemik iliği|Tủy xương|Médula ósea|Sumsum tulang|Szpik kostny|Moelle osseuse|Костный мозг
Pinecone|Pinecone|Tannenzapfen|Buah pinus|Çam kozalağı|Quả thông|Piña de pino|Buah pain|Szyszka|Pomme de pin|Шишка
Evergreen|Evergreen|Nadelbaum|Pohon cemara|Kozalaklı ağaç|Cây thường xanh|Árbol perenne|Pokok malar hijau|Drzewo iglaste|Conifère|Хвойное дерево
Kelp|Kelp|Seetang|Rumput laut|Deniz yosunu|Tảo bẹ|Quelpo|Rumpai laut|Wodorosty|Varech|Ламинария
Seeds|Seeds|Samen|Biji|Tohumlar|Hạt giống|Semillas|Biji benih|Nasiona|Graines|Семена
GrassSeed|Grass seed|Grassamen|Biji rumput|Çimen tohumu|Hạt cỏ|Semilla de hierba|Biji rumput|Nasiona trawy|Graine d'herbe|Семена травы
WheatSeed|Wheat seed|Weizenkorn|Biji gandum|Buğday tohumu|Hạt lúa mì|Semilla de trigo|Biji gandum|Ziarno pszenicy|Graine de blé|Семена пшеницы
Straw|Straw|Stroh|Jerami|Saman|Rơm|Paja|Jerami|Słoma|Paille|Солома
Pollen|Pollen|Pollen|Serbuk sari|Polen|Phấn hoa|Polen|Debunga|Pyłek|Pollen|Пыльца
FlowerSeed|Flower seed|Blumensamen|Biji bunga|Çiçek tohumu|Hạt hoa|Semilla de flor|Biji bunga|Nasiona kwiatów|Graine de fleur|Семена цветов
Pistil|Pistil|Stempel|Putik|Dişicik|Nhụy hoa|Pistilo|Putik|Słupek|Pistil|Пестик
Petal|Petal|Blütenblatt|Kelopak bunga|Taç yaprağı|Cánh hoa|Pétalo|Kelopak bunga|Płatek|Pétale|Лепесток
BambooPlant|Bamboo shoot|Bambussprössling|Tunas bambu|Bambu filizi|Măng tre|Brote de bambú|Tunas buluh|Pęd bambusa|Pousse de bambou|Росток бамбука
MushroomSpore|Mushroom spore|Pilzspore|Spora jamur|Mantar sporu|Bào tử nấm|Espora de hongo|Spora cendawan|Zarodnik grzyba|Spore de champignon|Спора гриба
MushroomStalk|Mushroom stalk|Pilzstiel|Batang jamur|Mantar sapı|Thân nấm|Tallo de hongo|Batang cendawan|Trzon grzyba|Pied de champignon|Ножка гриба
MushroomGill|Mushroom gill|Pilzlamelle|Insang jamur|Mantar lameli|Phiến nấm|Laminilla de hongo|Insang cendawan|Blaszka grzyba|Lamelle de champignon|Пластинка гриба
MushroomCap|Mushroom cap|Pilzhut|Tudung jamur|Mantar şapkası|Mũ nấm|Sombrero de hongo|Payung cendawan|Kapelusz grzyba|Chapeau de champignon|Шляпка гриба
Hyphae|Hyphae|Hyphen|Hifa|Hif|Sợi nấm|Hifas|Hifa|Strzępki|Hyphes|Гифы
Mycelium|Mycelium|Myzel|Miselium|Miselyum|Hệ sợi nấm|Micelio|Miselium|Grzybnia|Mycélium|Мицелий
Mulch|Mulch|Mulch|Mulsa|Malç|Lớp phủ gốc|Mantillo|Sungkupan|Ściółka|Paillis|Мульча
AntWall|Ant wall|Ameisenwand|Dinding semut|Karınca duvarı|Tường kiến|Muro de hormigas|Dinding semut|Ściana mrowiska|Mur de fourmis|Стена муравейника
Lichen|Lichen|Flechte|Lumut kerak|Liken|Địa y|Liquen|Liken|Porost|Lichen|Лишайник
Bamboo|Bamboo|Bambus|Bambu|Bambu|Tre|Bambú|Buluh|Bambus|Bambou|Бамбук
Amber|Amber|Bernstein|Amber|Kehribar|Hổ phách|Ámbar|Ambar|Bursztyn|Ambre|Янтарь
Homunculus|Homunculus|Homunkulus|Homunkulus|Homunculus|Người nhân tạo|Homúnculo|Homunkulus|Homunkulus|Homoncule|Гомункул
Skin|Skin|Haut|Kulit|Deri|Da|Piel|Kulit|Skóra|Peau|Кожа
Hair|Hair|Haare|Rambut|Saç|Tóc|Pelo|Rambut|Włosy|Cheveux|Волосы
Sap|Sap|Pflanzensaft|Getah|Özsu|Nhựa cây|Savia|Getah|Sok roślinny|Sève|Древесный сок
Snake|Snake|Schlange|Ular|Yılan|Rắn|Serpiente|Ular|Wąż|Serpent|Змея
Alga|Alga|Alga|Alga|Alga|Alga|Alga|Alga (aloi)|Alga|Alga|Алга
Feather|Feather|Feder|Bulu|Tüy|Lông vũ|Pluma|Bulu pelepah|Pióro|Plume|Перо
SugarWater|Sugar water|Zuckerwasser|Air gula|Şekerli su|Nước đường|Agua azucarada|Air gula|Woda z cukrem|Eau sucrée|Сахарная вода
Seltzer|Seltzer|Sprudelwasser|Air soda|Maden suyu|Nước có ga|Agua con gas|Air berkarbonat|Woda gazowana|Eau gazeuse|Газированная вода
Meat|Meat|Fleisch|Daging|Et|Thịt|Carne|Daging|Mięso|Viande|Мясо
RottenMeat|Rotten meat|Verdorbenes Fleisch|Daging busuk|Çürük et|Thịt thối|Carne podrida|Daging busuk|Zgniłe mięso|Viande avariée|Тухлое мясо
CuredMeat|Cured meat|Pökelfleisch|Daging awetan|Kurutulmuş et|Thịt muối|Carne curada|Daging awet|Peklowane mięso|Viande séchée|Вяленое мясо
CookedMeat|Cooked meat|Gebratenes Fleisch|Daging matang|Pişmiş et|Thịt chín|Carne cocinada|Daging masak|Pieczone mięso|Viande cuite|Жареное мясо
FrozenMeat|Frozen meat|Gefrorenes Fleisch|Daging beku|Donmuş et|Thịt đông lạnh|Carne congelada|Daging beku|Mrożone mięso|Viande congelée|Замороженное мясо
Sugar|Sugar|Zucker|Gula|Şeker|Đường|Azúcar|Gula|Cukier|Sucre|Сахар
Flour|Flour|Mehl|Tepung|Un|Bột mì|Harina|Tepung|Mąka|Farine|Мука
Soda|Soda|Limonade|Minuman bersoda|Gazoz|Nước ngọt|Refresco|Minuman ringan|Napój gazowany|Soda|Газировка
MeltedButter|Melted butter|Zerlassene Butter|Mentega cair|Eritilmiş tereyağı|Bơ chảy|Mantequilla derretida|Mentega cair|Roztopione masło|Beurre fondu|Растопленное масло
MeltedCheese|Melted cheese|Geschmolzener Käse|Keju leleh|Eritilmiş peynir|Phô mai chảy|Queso fundido|Keju cair|Roztopiony ser|Fromage fondu|Расплавленный сыр
Juice|Juice|Saft|Jus|Meyve suyu|Nước ép|Zumo|Jus|Sok|Jus|Сок
JuiceIce|Frozen juice|Gefrorener Saft|Jus beku|Donmuş meyve suyu|Nước ép đông lạnh|Zumo congelado|Jus beku|Zamrożony sok|Jus glacé|Замёрзший сок
Broth|Broth|Brühe|Kaldu|Et suyu|Nước dùng|Caldo|Kuah|Bulion|Bouillon|Бульон
ChocolateMilk|Chocolate milk|Kakao|Susu cokelat|Çikolatalı süt|Sữa sô-cô-la|Leche con chocolate|Susu coklat|Mleko czekoladowe|Lait chocolaté|Шоколадное молоко
FruitMilk|Fruit milk|Fruchtmilch|Susu buah|Meyveli süt|Sữa trái cây|Leche de frutas|Susu buah|Mleko owocowe|Lait aux fruits|Фруктовое молоко
Pilk|Pilk|Pilk|Pilk|Pilk|Pilk|Pilk|Pilk|Pilk|Pilk|Пилк
Eggnog|Eggnog|Eierpunsch|Eggnog|Yumurtalı içecek|Sữa trứng|Ponche de huevo|Eggnog|Ajerkoniak|Lait de poule|Эгг-ног
Yolk|Yolk|Eigelb|Kuning telur|Yumurta sarısı|Lòng đỏ trứng|Yema|Kuning telur|Żółtko|Jaune d'œuf|Желток
HardYolk|Hard yolk|Hartes Eigelb|Kuning telur matang|Pişmiş yumurta sarısı|Lòng đỏ chín|Yema cocida|Kuning telur masak|Ścięte żółtko|Jaune d'œuf cuit|Варёный желток
Cream|Cream|Sahne|Krim|Krema|Kem tươi|Nata|Krim|Śmietana|Crème|Сливки
NutMilk|Nut milk|Nussmilch|Susu kacang|Kuruyemiş sütü|Sữa hạt|Leche de frutos secos|Susu kekacang|Mleko orzechowe|Lait de noix|Ореховое молоко
Dough|Dough|Teig|Adonan|Hamur|Bột nhào|Masa|Doh|Ciasto|Pâte|Тесто
Batter|Batter|Rührteig|Adonan cair|Sulu hamur|Bột lỏng|Masa batida|Adunan|Ciasto naleśnikowe|Pâte liquide|Жидкое тесто
Butter|Butter|Butter|Mentega|Tereyağı|Bơ|Mantequilla|Mentega|Masło|Beurre|Сливочное масло
Cheese|Cheese|Käse|Keju|Peynir|Phô mai|Queso|Keju|Ser|Fromage|Сыр
RottenCheese|Rotten cheese|Verdorbener Käse|Keju busuk|Çürük peynir|Phô mai thối|Queso podrido|Keju busuk|Zepsuty ser|Fromage pourri|Испорченный сыр
Chocolate|Chocolate|Schokolade|Cokelat|Çikolata|Sô-cô-la|Chocolate|Coklat|Czekolada|Chocolat|Шоколад
Grape|Grape|Traube|Anggur|Üzüm|Nho|Uva|Anggur|Winogrono|Raisin|Виноград
Vinegar|Vinegar|Essig|Cuka|Sirke|Giấm|Vinagre|Cuka|Ocet|Vinaigre|Уксус
Herb|Herb|Kraut|Herba|Ot|Rau thơm|Hierba aromática|Herba|Zioło|Herbe aromatique|Пряная трава
Lettuce|Lettuce|Salat|Selada|Marul|Rau diếp|Lechuga|Salad|Sałata|Laitue|Салат-латук
Pickle|Pickle|Essiggurke|Acar|Turşu|Dưa chuột muối|Pepinillo|Jeruk timun|Ogórek kiszony|Cornichon|Солёный огурец
Tomato|Tomato|Tomate|Tomat|Domates|Cà chua|Tomate|Tomato|Pomidor|Tomate|Помидор
Sauce|Sauce|Soße|Saus|Sos|Nước sốt|Salsa|Sos|Sos|Sauce|Соус
PumpkinSeed|Pumpkin seed|Kürbiskern|Biji labu|Kabak çekirdeği|Hạt bí|Semilla de calabaza|Biji labu|Pestka dyni|Graine de citrouille|Тыквенное семечко
Corn|Corn|Mais|Jagung|Mısır|Ngô|Maíz|Jagung|Kukurydza|Maïs|Кукуруза
Popcorn|Popcorn|Popcorn|Berondong|Patlamış mısır|Bỏng ngô|Palomitas|Bertih jagung|Popcorn|Pop-corn|Попкорн
CornSeed|Corn seed|Maiskorn|Biji jagung|Mısır tohumu|Hạt ngô|Semilla de maíz|Biji jagung|Ziarno kukurydzy|Graine de maïs|Семена кукурузы
Potato|Potato|Kartoffel|Kentang|Patates|Khoai tây|Patata|Kentang|Ziemniak|Pomme de terre|Картофель
BakedPotato|Baked potato|Ofenkartoffel|Kentang panggang|Fırın patates|Khoai tây nướng|Patata asada|Kentang bakar|Pieczony ziemniak|Pomme de terre au four|Печёный картофель
MashedPotato|Mashed potato|Kartoffelbrei|Kentang tumbuk|Patates püresi|Khoai tây nghiền|Puré de patatas|Kentang lecek|Puree ziemniaczane|Purée|Картофельное пюре
PotatoSeed|Seed potato|Saatkartoffel|Bibit kentang|Tohumluk patates|Khoai tây giống|Patata de siembra|Benih kentang|Sadzeniak|Plant de pomme de terre|Семенной картофель
Yeast|Yeast|Hefe|Ragi|Maya|Men|Levadura|Yis|Drożdże|Levure|Дрожжи
Bread|Bread|Brot|Roti|Ekmek|Bánh mì|Pan|Roti|Chleb|Pain|Хлеб
Toast|Toast|Toast|Roti panggang|Kızarmış ekmek|Bánh mì nướng|Tostada|Roti bakar|Tost|Pain grillé|Тост
Gingerbread|Gingerbread|Lebkuchen|Roti jahe|Zencefilli kurabiye|Bánh gừng|Pan de jengibre|Roti halia|Piernik|Pain d'épices|Пряник
Crumb|Crumb|Krümel|Remah|Kırıntı|Vụn bánh|Migas|Serpihan roti|Okruchy|Miettes|Крошки
BakedBatter|Baked batter|Gebackener Teig|Adonan panggang|Pişmiş hamur|Bột nướng|Masa horneada|Adunan bakar|Upieczone ciasto|Pâte cuite|Выпечка
Wheat|Wheat|Weizen|Gandum|Buğday|Lúa mì|Trigo|Gandum|Pszenica|Blé|Пшеница
Rice|Rice|Reis|Beras|Pirinç (tahıl)|Gạo|Arroz|Beras|Ryż|Riz|Рис
Candy|Candy|Bonbon|Permen|Şekerleme|Kẹo|Golosina|Gula-gula|Cukierek|Bonbon|Конфета
CoffeeBean|Coffee bean|Kaffeebohne|Biji kopi|Kahve çekirdeği|Hạt cà phê|Grano de café|Biji kopi|Ziarno kawy|Grain de café|Кофейное зерно
CoffeeGround|Coffee grounds|Kaffeesatz|Ampas kopi|Kahve telvesi|Bã cà phê|Posos de café|Hampas kopi|Fusy z kawy|Marc de café|Кофейная гуща
Nut|Nut|Nuss|Kacang|Kuruyemiş|Quả hạch|Fruto seco|Kekacang|Orzech|Noix|Орех
NutOil|Nut oil|Nussöl|Minyak kacang|Kuruyemiş yağı|Dầu hạt|Aceite de frutos secos|Minyak kacang|Olej orzechowy|Huile de noix|Ореховое масло
NutMeat|Nut meat|Nusskern|Daging kacang|Kuruyemiş içi|Nhân hạt|Pulpa de fruto seco|Isi kacang|Miąższ orzecha|Cerneau de noix|Ядро ореха
NutButter|Nut butter|Nussmus|Selai kacang|Kuruyemiş ezmesi|Bơ hạt|Crema de frutos secos|Mentega kacang|Masło orzechowe|Beurre de noix|Ореховая паста
Jelly|Jelly|Gelee|Jeli|Jöle|Thạch|Gelatina|Jeli|Galaretka|Gelée|Желе
BakingSoda|Baking soda|Natron|Soda kue|Karbonat|Muối nở|Bicarbonato|Soda penaik|Soda oczyszczona|Bicarbonate|Пищевая сода
Yogurt|Yogurt|Joghurt|Yoghurt|Yoğurt|Sữa chua|Yogur|Yogurt|Jogurt|Yaourt|Йогурт
FrozenYogurt|Frozen yogurt|Frozen Joghurt|Yoghurt beku|Dondurulmuş yoğurt|Sữa chua đông lạnh|Yogur helado|Yogurt beku|Mrożony jogurt|Yaourt glacé|Замороженный йогурт
IceCream|Ice cream|Eiscreme|Es krim|Dondurma|Kem lạnh|Helado|Aiskrim|Lody|Crème glacée|Мороженое
Beans|Beans|Bohnen|Buncis|Fasulye|Đậu|Frijoles|Kacang buncis|Fasola|Haricots|Фасоль
Tea|Tea|Tee|Teh|Çay|Trà|Té|Teh|Herbata|Thé|Чай
Coffee|Coffee|Kaffee|Kopi|Kahve|Cà phê|Café|Kopi|Kawa|Café|Кофе
Caramel|Caramel|Karamell|Karamel|Karamel|Caramen|Caramelo|Karamel|Karmel|Caramel|Карамель
Molasses|Molasses|Melasse|Tetes tebu|Melas|Mật mía|Melaza|Molases|Melasa|Mélasse|Патока
Ketchup|Ketchup|Ketchup|Saus tomat|Ketçap|Tương cà|Kétchup|Sos tomato|Keczup|Ketchup|Кетчуп
Mayo|Mayo|Mayo|Mayones|Mayonez|Sốt mayonnaise|Mayonesa|Mayonis|Majonez|Mayonnaise|Майонез
Grease|Grease|Schmierfett|Gemuk|Gres|Mỡ bôi trơn|Grasa lubricante|Gris|Smar|Graisse|Смазка
Fat|Fat|Fett|Lemak|Katı yağ|Mỡ|Grasa|Lemak|Tłuszcz|Matière grasse|Жир
MeltedChocolate|Melted chocolate|Geschmolzene Schokolade|Cokelat leleh|Erimiş çikolata|Sô-cô-la chảy|Chocolate derretido|Coklat cair|Roztopiona czekolada|Chocolat fondu|Растопленный шоколад
SugarIce|Frozen sugar water|Gefrorenes Zuckerwasser|Air gula beku|Donmuş şekerli su|Nước đường đông lạnh|Agua azucarada congelada|Air gula beku|Zamarznięta woda z cukrem|Eau sucrée gelée|Замёрзшая сахарная вода
SeltzerIce|Frozen seltzer|Gefrorenes Sprudelwasser|Air soda beku|Donmuş maden suyu|Nước có ga đông lạnh|Agua con gas congelada|Air berkarbonat beku|Zamarznięta woda gazowana|Eau gazeuse gelée|Замёрзшая газированная вода
SodaIce|Frozen soda|Gefrorene Limonade|Minuman bersoda beku|Donmuş gazoz|Nước ngọt đông lạnh|Refresco congelado|Minuman ringan beku|Zamarznięty napój gazowany|Soda gelé|Замёрзшая газировка
BrothIce|Frozen broth|Gefrorene Brühe|Kaldu beku|Donmuş et suyu|Nước dùng đông lạnh|Caldo congelado|Kuah beku|Zamarznięty bulion|Bouillon gelé|Замёрзший бульон
FrozenVinegar|Frozen vinegar|Gefrorener Essig|Cuka beku|Donmuş sirke|Giấm đông lạnh|Vinagre congelado|Cuka beku|Zamarznięty ocet|Vinaigre gelé|Замёрзший уксус
SauceIce|Frozen sauce|Gefrorene Soße|Saus beku|Donmuş sos|Nước sốt đông lạnh|Salsa congelada|Sos beku|Zamarznięty sos|Sauce gelée|Замёрзший соус
TeaIce|Frozen tea|Gefrorener Tee|Teh beku|Donmuş çay|Trà đông lạnh|Té congelado|Teh beku|Zamarznięta herbata|Thé gelé|Замёрзший чай
CoffeeIce|Frozen coffee|Gefrorener Kaffee|Kopi beku|Donmuş kahve|Cà phê đông lạnh|Café congelado|Kopi beku|Zamarznięta kawa|Café gelé|Замёрзший кофе
Electric|Electricity|Strom|Listrik|Elektrik|Điện|Electricidad|Elektrik|Prąd|Électricité|Электричество
Cloner|Cloner|Kloner|Pengklon|Klonlayıcı|Máy nhân bản|Clonador|Pengklon|Klonownica|Cloneur|Клонатор
Sensor|Sensor|Sensor|Sensor|Sensör|Cảm biến|Sensor|Penderia|Czujnik|Capteur|Датчик
Heater|Heater|Heizer|Pemanas|Isıtıcı|Máy sưởi|Calentador|Pemanas|Grzejnik|Radiateur|Нагреватель
Cooler|Cooler|Kühler|Pendingin|Soğutucu|Máy làm lạnh|Enfriador|Penyejuk|Chłodnica|Refroidisseur|Охладитель
Burner|Burner|Brenner|Pembakar|Brülör|Đầu đốt|Quemador|Pembakar|Palnik|Brûleur|Горелка
Superheater|Superheater|Überhitzer|Pemanas super|Süper ısıtıcı|Siêu gia nhiệt|Supercalentador|Pemanas lampau|Supergrzejnik|Surchauffeur|Сверхнагреватель
Freezer|Freezer|Gefrierer|Pembeku|Dondurucu|Máy đông lạnh|Congelador|Peti sejuk beku|Zamrażarka|Congélateur|Морозильник
Pipe|Pipe|Rohr|Pipa|Boru|Ống|Tubería|Paip|Rura|Tuyau|Труба
PipeWall|Pipe wall|Rohrwand|Dinding pipa|Boru duvarı|Thành ống|Pared de tubería|Dinding paip|Ścianka rury|Paroi de tuyau|Стенка трубы
Mixer|Mixer|Mixer|Pengaduk|Karıştırıcı|Máy trộn|Mezclador|Pengadun|Mikser|Mélangeur|Смеситель
Grinder|Grinder|Mühle|Penggiling|Öğütücü|Máy xay|Triturador|Pengisar|Młynek|Broyeur|Измельчитель
Ewall|E-wall|E-Wand|Dinding listrik|Elektrikli duvar|Tường điện|Muro eléctrico|Dinding elektrik|Ściana elektryczna|Mur électrique|Электростена
Torch|Torch|Fackel|Obor|Meşale|Ngọn đuốc|Antorcha|Obor|Pochodnia|Torche|Факел
Light|Light|Licht|Cahaya|Işık|Ánh sáng|Luz|Cahaya|Światło|Lumière|Свет
Pointer|Pointer|Zeiger|Penunjuk|İşaretçi|Con trỏ|Puntero|Penunjuk|Wskaźnik|Pointeur|Указка
Ecloner|E-cloner|E-Kloner|Pengklon listrik|Elektrikli klonlayıcı|Máy nhân bản điện|Clonador eléctrico|Pengklon elektrik|Klonownica elektryczna|Cloneur électrique|Электроклонатор
SlowCloner|Slow cloner|Langsamer Kloner|Pengklon lambat|Yavaş klonlayıcı|Máy nhân bản chậm|Clonador lento|Pengklon perlahan|Wolna klonownica|Cloneur lent|Медленный клонатор
ClonePowder|Clone powder|Klonpulver|Bubuk klon|Klon tozu|Bột nhân bản|Polvo clonador|Serbuk klon|Proszek klonujący|Poudre de clonage|Клонирующий порошок
FloatingCloner|Floating cloner|Schwebender Kloner|Pengklon melayang|Yüzen klonlayıcı|Máy nhân bản lơ lửng|Clonador flotante|Pengklon terapung|Pływająca klonownica|Cloneur flottant|Парящий клонатор
LedR|Red LED|Rote LED|LED merah|Kırmızı LED|Đèn LED đỏ|LED rojo|LED merah|Czerwona dioda LED|LED rouge|Красный светодиод
LedG|Green LED|Grüne LED|LED hijau|Yeşil LED|Đèn LED xanh lá|LED verde|LED hijau|Zielona dioda LED|LED verte|Зелёный светодиод
LedB|Blue LED|Blaue LED|LED biru|Mavi LED|Đèn LED xanh dương|LED azul|LED biru|Niebieska dioda LED|LED bleue|Синий светодиод
TeslaCoil|Tesla coil|Teslaspule|Kumparan Tesla|Tesla bobini|Cuộn Tesla|Bobina de Tesla|Gegelung Tesla|Cewka Tesli|Bobine Tesla|Катушка Теслы
LightBulb|Light bulb|Glühbirne|Bola lampu|Ampul|Bóng đèn|Bombilla|Mentol lampu|Żarówka|Ampoule|Лампочка
Shocker|Shocker|Schocker|Penyetrum|Şok cihazı|Máy chích điện|Aturdidor eléctrico|Pengejut|Paralizator|Électrochoc|Электрошокер
PressurePlate|Pressure plate|Druckplatte|Pelat tekan|Basınç plakası|Tấm cảm ứng lực|Placa de presión|Plat tekanan|Płyta naciskowa|Plaque de pression|Нажимная плита
Unpaint|Unpaint|Farbe entfernen|Hapus cat|Boya sil|Xóa màu|Quitar pintura|Buang cat|Usuń farbę|Effacer la peinture|Снять краску
Uncharge|Uncharge|Entladen|Hapus muatan|Yükü boşalt|Xả điện|Descargar|Nyahcas|Rozładuj|Décharger|Разрядить
Unburn|Unburn|Löschen|Padamkan|Söndür|Dập lửa|Apagar|Padam|Ugaś|Éteindre|Потушить
Smash|Smash|Zertrümmern|Hancurkan|Parçala|Đập vỡ|Aplastar|Hancurkan|Rozbij|Écraser|Разбить
Filler|Filler|Füller|Pengisi|Dolgu|Chất độn|Relleno|Pengisi|Wypełniacz|Remplisseur|Заполнитель
Antifire|Antifire|Antifeuer|Antiapi|Antiateş|Phản lửa|Antifuego|Antiapi|Antyogień|Antifeu|Антиогонь
Antigas|Antigas|Antigas|Antigas|Antigaz|Phản khí|Antigás|Antigas|Antygaz|Antigaz|Антигаз
Vertical|Vertical|Vertikal|Vertikal|Dikey|Dọc|Vertical|Menegak|Pionowy|Vertical|Вертикаль
Horizontal|Horizontal|Horizontal|Horizontal|Yatay|Ngang|Horizontal|Mendatar|Poziomy|Horizontal|Горизонталь
Art|Art|Kunst|Seni|Sanat|Nghệ thuật|Arte|Seni|Sztuka|Art|Искусство
Rainbow|Rainbow|Regenbogen|Pelangi|Gökkuşağı|Cầu vồng|Arcoíris|Pelangi|Tęcza|Arc-en-ciel|Радуга
Static|Static|Rauschen|Statis|Parazit|Nhiễu|Estática|Statik|Szum|Statique|Помехи
Bless|Bless|Segen|Berkat|Kutsama|Ban phước|Bendición|Rahmat|Błogosławieństwo|Bénédiction|Благословение
GodRay|God ray|Göttlicher Strahl|Sinar ilahi|İlahi ışın|Tia sáng thần thánh|Rayo divino|Sinar ilahi|Boski promień|Rayon divin|Божественный луч
HeatRay|Heat ray|Hitzestrahl|Sinar panas|Isı ışını|Tia nhiệt|Rayo de calor|Sinar haba|Promień cieplny|Rayon de chaleur|Тепловой луч
FreezeRay|Freeze ray|Gefrierstrahl|Sinar beku|Dondurucu ışın|Tia đóng băng|Rayo congelante|Sinar beku|Promień zamrażający|Rayon gelant|Замораживающий луч
Cook|Cook|Kochen|Masak|Pişir|Nấu|Cocinar|Masak|Gotuj|Cuire|Приготовить
Incinerate|Incinerate|Verbrennen|Bakar habis|Yakıp kül et|Thiêu rụi|Incinerar|Bakar hangus|Spopiel|Incinérer|Испепелить
RoomTemp|Room temperature|Raumtemperatur|Suhu ruang|Oda sıcaklığı|Nhiệt độ phòng|Temperatura ambiente|Suhu bilik|Temperatura pokojowa|Température ambiante|Комнатная температура
Flash|Flash|Blitzlicht|Kilatan|Parlama|Chớp sáng|Destello|Kilauan|Błysk|Flash|Вспышка
DestructionRay|Destruction ray|Zerstörungsstrahl|Sinar penghancur|Yıkım ışını|Tia hủy diệt|Rayo destructor|Sinar pemusnah|Promień zniszczenia|Rayon destructeur|Луч разрушения
Immolation|Immolation|Feueropfer|Pembakaran|Yakma|Hỏa thiêu|Inmolación|Pembakaran|Całopalenie|Immolation|Сожжение
"""


def load_table():
    table = {}
    for lineno, line in enumerate(TABLE.strip().splitlines(), 1):
        parts = [p.strip() for p in line.split("|")]
        if len(parts) != 1 + len(ORDER) or not all(parts):
            sys.exit(f"table line {lineno} needs a name and {len(ORDER)} non-empty words: {line!r}")
        if parts[0] in table:
            sys.exit(f"table line {lineno}: {parts[0]} is listed twice")
        table[parts[0]] = dict(zip(ORDER, parts[1:]))
    return table


def cell(text):
    # The reader takes a quoted cell for one holding a comma, quote or line break.
    if any(c in text for c in ',"\r\n'):
        return '"' + text.replace('"', '""') + '"'
    return text


def row_for(name, words):
    cells = [""] * WIDTH
    cells[0] = "element_" + name
    cells[1] = NOTE
    for lang, column in COLUMNS.items():
        cells[column] = words[lang]
    return ",".join(cell(c) for c in cells)


def main():
    check = "--check" in sys.argv[1:]
    with open(WORDS, "rb") as f:
        original = f.read()
    text = original.decode("utf-8")
    keys = {r[0].strip() for r in csv.reader(io.StringIO(text, newline="")) if r}
    with open(PALETTE, encoding="utf-8") as f:
        names = [item["name"] for item in json.load(f)["items"]]

    table = load_table()
    missing = [n for n in names if "element_" + n not in keys]
    rows = [row_for(n, table[n]) for n in missing if n in table]
    untranslated = [n for n in missing if n not in table]
    print(f"{len(missing)} palette names lack a row; {len(rows)} added, {len(untranslated)} without a translation yet")
    if untranslated:
        print("no translation: " + " ".join(untranslated))
    if check or not rows:
        return

    newline = "\r\n" if b"\r\n" in original else "\n"
    addition = newline.join(rows) + newline
    if original and not original.endswith(b"\n"):
        addition = newline + addition
    folder = os.path.dirname(WORDS)
    fd, tmp = tempfile.mkstemp(prefix=".Words.", suffix=".tmp", dir=folder)
    try:
        with os.fdopen(fd, "wb") as f:
            f.write(original)
            f.write(addition.encode("utf-8"))
            f.flush()
            os.fsync(f.fileno())
        os.chmod(tmp, os.stat(WORDS).st_mode & 0o777)
        os.replace(tmp, WORDS)
    except BaseException:
        if os.path.exists(tmp):
            os.unlink(tmp)
        raise


if __name__ == "__main__":
    main()
