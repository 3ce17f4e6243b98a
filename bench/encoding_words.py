# SPDX-License-Identifier: MIT
"""The word pairs bench/encoding_corpus.py builds its word lists from: vocabulary lists as
learners write them, by topic, one "word TAB translation" a line."""

EN_RU = {
    "animals": """
cat	кошка
dog	собака
horse	лошадь
cow	корова
pig	свинья
sheep	овца
goat	коза
chicken	курица
duck	утка
goose	гусь
rabbit	кролик
mouse	мышь
rat	крыса
wolf	волк
fox	лиса
bear	медведь
hare	заяц
squirrel	белка
hedgehog	ёж
deer	олень
elk	лось
lion	лев
tiger	тигр
elephant	слон
monkey	обезьяна
giraffe	жираф
zebra	зебра
camel	верблюд
snake	змея
frog	лягушка
turtle	черепаха
fish	рыба
whale	кит
dolphin	дельфин
shark	акула
bird	птица
sparrow	воробей
crow	ворона
owl	сова
eagle	орёл
parrot	попугай
bee	пчела
butterfly	бабочка
ant	муравей
spider	паук
fly	муха
mosquito	комар
kitten	котёнок
puppy	щенок
""",
    "food": """
bread	хлеб
butter	масло
cheese	сыр
milk	молоко
egg	яйцо
meat	мясо
beef	говядина
pork	свинина
sausage	колбаса
soup	суп
porridge	каша
salt	соль
sugar	сахар
pepper	перец
honey	мёд
jam	варенье
apple	яблоко
pear	груша
plum	слива
cherry	вишня
strawberry	клубника
grapes	виноград
orange	апельсин
lemon	лимон
banana	банан
watermelon	арбуз
potato	картофель
cabbage	капуста
carrot	морковь
onion	лук
garlic	чеснок
cucumber	огурец
tomato	помидор
mushroom	гриб
rice	рис
flour	мука
tea	чай
coffee	кофе
juice	сок
water	вода
pie	пирог
cake	торт
biscuit	печенье
sweets	конфеты
ice cream	мороженое
breakfast	завтрак
lunch	обед
dinner	ужин
fork	вилка
spoon	ложка
knife	нож
plate	тарелка
cup	чашка
""",
    "verbs": """
to be	быть
to have	иметь
to do	делать
to say	сказать
to go	идти
to come	приходить
to see	видеть
to look	смотреть
to know	знать
to think	думать
to take	брать
to give	давать
to find	находить
to tell	рассказывать
to ask	спрашивать
to work	работать
to feel	чувствовать
to try	пытаться
to leave	уходить
to call	звонить
to need	нуждаться
to want	хотеть
to read	читать
to write	писать
to speak	говорить
to listen	слушать
to hear	слышать
to eat	есть
to drink	пить
to sleep	спать
to wake up	просыпаться
to run	бежать
to swim	плавать
to fly	летать
to sing	петь
to dance	танцевать
to play	играть
to learn	учить
to teach	преподавать
to understand	понимать
to remember	помнить
to forget	забывать
to buy	покупать
to sell	продавать
to pay	платить
to open	открывать
to close	закрывать
to begin	начинать
to finish	заканчивать
to wait	ждать
to help	помогать
to love	любить
to live	жить
to die	умирать
to build	строить
to break	ломать
to wash	мыть
to cook	готовить
to carry	нести
to catch	ловить
to choose	выбирать
""",
    "adjectives": """
big	большой
small	маленький
long	длинный
short	короткий
high	высокий
low	низкий
new	новый
old	старый
young	молодой
good	хороший
bad	плохой
beautiful	красивый
ugly	уродливый
hot	горячий
cold	холодный
warm	тёплый
fast	быстрый
slow	медленный
easy	лёгкий
difficult	трудный
cheap	дешёвый
expensive	дорогой
happy	счастливый
sad	грустный
clever	умный
stupid	глупый
rich	богатый
poor	бедный
strong	сильный
weak	слабый
clean	чистый
dirty	грязный
empty	пустой
full	полный
quiet	тихий
loud	громкий
dark	тёмный
light	светлый
red	красный
green	зелёный
blue	синий
yellow	жёлтый
black	чёрный
white	белый
grey	серый
brown	коричневый
""",
    "home": """
house	дом
flat	квартира
room	комната
kitchen	кухня
bathroom	ванная
bedroom	спальня
window	окно
door	дверь
wall	стена
floor	пол
ceiling	потолок
roof	крыша
stairs	лестница
table	стол
chair	стул
bed	кровать
sofa	диван
wardrobe	шкаф
shelf	полка
mirror	зеркало
lamp	лампа
carpet	ковёр
pillow	подушка
blanket	одеяло
towel	полотенце
soap	мыло
key	ключ
fridge	холодильник
cooker	плита
kettle	чайник
washing machine	стиральная машина
vacuum cleaner	пылесос
""",
    "body": """
head	голова
face	лицо
eye	глаз
ear	ухо
nose	нос
mouth	рот
tooth	зуб
tongue	язык
lip	губа
hair	волосы
neck	шея
shoulder	плечо
arm	рука
hand	кисть руки
finger	палец
chest	грудь
back	спина
stomach	живот
leg	нога
knee	колено
foot	ступня
heart	сердце
blood	кровь
bone	кость
skin	кожа
""",
    "city": """
street	улица
square	площадь
bridge	мост
park	парк
shop	магазин
market	рынок
bank	банк
post office	почта
hospital	больница
chemist's	аптека
school	школа
university	университет
library	библиотека
museum	музей
theatre	театр
cinema	кинотеатр
church	церковь
station	вокзал
airport	аэропорт
bus stop	остановка
underground	метро
tram	трамвай
car	машина
bicycle	велосипед
traffic lights	светофор
crossroads	перекрёсток
pavement	тротуар
building	здание
factory	завод
office	офис
""",
    "nature": """
weather	погода
sun	солнце
moon	луна
star	звезда
sky	небо
cloud	облако
rain	дождь
snow	снег
wind	ветер
fog	туман
thunderstorm	гроза
rainbow	радуга
ice	лёд
frost	мороз
heat	жара
spring	весна
summer	лето
autumn	осень
winter	зима
forest	лес
tree	дерево
leaf	лист
flower	цветок
grass	трава
river	река
lake	озеро
sea	море
mountain	гора
hill	холм
field	поле
island	остров
sand	песок
stone	камень
""",
    "people": """
man	мужчина
woman	женщина
child	ребёнок
boy	мальчик
girl	девочка
mother	мать
father	отец
son	сын
daughter	дочь
brother	брат
sister	сестра
grandmother	бабушка
grandfather	дедушка
uncle	дядя
aunt	тётя
husband	муж
wife	жена
friend	друг
neighbour	сосед
teacher	учитель
doctor	врач
nurse	медсестра
driver	водитель
engineer	инженер
cook	повар
waiter	официант
shop assistant	продавец
farmer	фермер
lawyer	юрист
soldier	солдат
""",
    "phrases": """
Good morning!	Доброе утро!
Good evening!	Добрый вечер!
How are you?	Как дела?
I'm fine, thanks.	Хорошо, спасибо.
Nice to meet you.	Приятно познакомиться.
What's your name?	Как тебя зовут?
My name is Anna.	Меня зовут Анна.
Where are you from?	Откуда ты?
I don't understand.	Я не понимаю.
Could you repeat, please?	Повторите, пожалуйста.
How much is it?	Сколько это стоит?
Excuse me!	Извините!
See you later!	До встречи!
Happy birthday!	С днём рождения!
Merry Christmas!	Счастливого Рождества!
Happy New Year!	С Новым годом!
Help yourself.	Угощайтесь.
Never mind.	Ничего страшного.
It doesn't matter.	Это не важно.
What time is it?	Который час?
It's half past seven.	Половина восьмого.
I'm hungry.	Я голоден.
I'm tired.	Я устал.
Let's go!	Пойдём!
Wait a minute...	Подожди минутку...
by the way	кстати
of course	конечно
as soon as possible	как можно скорее
in spite of	несмотря на
on the one hand	с одной стороны
at least	по крайней мере
to take part in	принимать участие в
to make friends	подружиться
to pay attention (to)	обращать внимание (на)
it's raining cats and dogs	льёт как из ведра
""",
    "school": """
lesson	урок
homework	домашнее задание
exercise	упражнение
textbook	учебник
exercise book	тетрадь
pen	ручка
pencil	карандаш
rubber	ластик
ruler	линейка
blackboard	доска
mark	оценка
exam	экзамен
test	контрольная работа
timetable	расписание
break	перемена
pupil	ученик
classmate	одноклассник
headmaster	директор школы
mathematics	математика
history	история
geography	география
literature	литература
physics	физика
chemistry	химия
biology	биология
""",
    "time": """
day	день
night	ночь
morning	утро
evening	вечер
week	неделя
month	месяц
year	год
hour	час
minute	минута
second	секунда
today	сегодня
yesterday	вчера
tomorrow	завтра
Monday	понедельник
Tuesday	вторник
Wednesday	среда
Thursday	четверг
Friday	пятница
Saturday	суббота
Sunday	воскресенье
January	январь
February	февраль
March	март
April	апрель
May	май
June	июнь
July	июль
August	август
September	сентябрь
October	октябрь
November	ноябрь
December	декабрь
""",
    "names": """
London	Лондон
Moscow	Москва
St Petersburg	Санкт-Петербург
Paris	Париж
Berlin	Берлин
New York	Нью-Йорк
Great Britain	Великобритания
the USA	США
Russia	Россия
Germany	Германия
France	Франция
the Volga	Волга
the Thames	Темза
Lake Baikal	озеро Байкал
the Urals	Урал
Siberia	Сибирь
Leo Tolstoy	Лев Толстой
Peter the Great	Пётр Первый
Yuri Gagarin	Юрий Гагарин
Big Ben	Биг-Бен
the Kremlin	Кремль
the Hermitage	Эрмитаж
""",
    "numbers": """
1st	первый
2nd	второй
3rd	третий
the 1st of May	1 мая
the 9th of May	9 мая
in 1812	в 1812 году
24/7	круглосуточно
No. 5	№ 5
10%	10 процентов
2 kg of apples	2 кг яблок
500 g	500 г
3 km	3 км
a 5-star hotel	пятизвёздочный отель
Boeing 747	Боинг-747
room 101	комната 101
bus 42	автобус № 42
""",
}

# Lines with the typographic signs of windows-1251 (quotes, dashes, ellipsis, numero).
EN_RU_TYPOGRAPHIC = """
"War and Peace"	«Война и мир»
"Crime and Punishment"	«Преступление и наказание»
"The Master and Margarita"	«Мастер и Маргарита»
state-of-the-art	самый современный — передовой
well-known	известный – знаменитый
to look forward to	с нетерпением ждать…
so-called	так называемый
No. 7	№ 7
a "must"	«обязательно»
ready-made	готовый – покупной
long-term	долгосрочный — на годы
"Yes", he said.	«Да», – сказал он.
I'd say "no"	Я бы сказал „нет“
nickname	прозвище («кличка»)
"""

DE_RU = """
das Mädchen	девочка
der Junge	мальчик
die Mutter	мать
der Vater	отец
das Brot	хлеб
die Butter	масло
der Käse	сыр
die Milch	молоко
das Ei	яйцо
der Apfel	яблоко
die Birne	груша
das Gemüse	овощи
die Kartoffel	картофель
der Tisch	стол
der Stuhl	стул
die Tür	дверь
das Fenster	окно
die Küche	кухня
das Schlafzimmer	спальня
die Straße	улица
der Bahnhof	вокзал
die Brücke	мост
der Fluss	река
der Wald	лес
der Baum	дерево
die Blume	цветок
der Schnee	снег
der Regen	дождь
schön	красивый
groß	большой
klein	маленький
müde	усталый
fröhlich	весёлый
schwierig	трудный
gemütlich	уютный
lesen	читать
schreiben	писать
sprechen	говорить
hören	слышать
gehen	идти
fahren	ехать
laufen	бежать
essen	есть
trinken	пить
schlafen	спать
kaufen	покупать
verkaufen	продавать
öffnen	открывать
schließen	закрывать
lernen	учить
verstehen	понимать
vergessen	забывать
Guten Tag!	Добрый день!
Wie geht's?	Как дела?
Entschuldigung!	Извините!
Bis später!	До встречи!
das Frühstück	завтрак
das Gebäude	здание
die Übung	упражнение
der Schlüssel	ключ
"""

FR_RU = """
le chat	кошка
le chien	собака
la maison	дом
l'école	школа
l'élève	ученик
le frère	брат
la sœur	сестра
le père	отец
la mère	мать
le café	кофе
le thé	чай
le pain	хлеб
la fenêtre	окно
la forêt	лес
la rivière	река
l'été	лето
l'hiver	зима
le château	замок
la bibliothèque	библиотека
l'hôpital	больница
la gare	вокзал
le garçon	мальчик
la leçon	урок
français	французский
déjà	уже
très	очень
où	где
à bientôt	до скорого
Ça va ?	Как дела ?
Merci beaucoup !	Большое спасибо !
être	быть
avoir	иметь
aller	идти
préférer	предпочитать
acheter	покупать
commencer	начинать
manger	есть
boire	пить
lire	читать
écrire	писать
"""

EN_DE = """
girl	das Mädchen
boy	der Junge
mother	die Mutter
father	der Vater
bread	das Brot
cheese	der Käse
apple	der Apfel
vegetables	das Gemüse
potato	die Kartoffel
table	der Tisch
chair	der Stuhl
door	die Tür
window	das Fenster
kitchen	die Küche
bedroom	das Schlafzimmer
street	die Straße
station	der Bahnhof
bridge	die Brücke
river	der Fluss
forest	der Wald
tree	der Baum
flower	die Blume
snow	der Schnee
beautiful	schön
big	groß
small	klein
tired	müde
cheerful	fröhlich
difficult	schwierig
cosy	gemütlich
to read	lesen
to write	schreiben
to hear	hören
to go	gehen
to drive	fahren
to eat	essen
to buy	kaufen
to open	öffnen
to close	schließen
to understand	verstehen
Good morning!	Guten Morgen!
How are you?	Wie geht's?
Excuse me!	Entschuldigung!
breakfast	das Frühstück
building	das Gebäude
exercise	die Übung
key	der Schlüssel
bird	der Vogel
fish	der Fisch
week	die Woche
Monday	der Montag
Tuesday	der Dienstag
Thursday	der Donnerstag
to be able to	können
to have to	müssen
may	dürfen
to like	mögen
over	über
for	für
beer	das Bier
"""

EN_FR = """
cat	le chat
dog	le chien
house	la maison
school	l'école
pupil	l'élève
brother	le frère
sister	la sœur
father	le père
mother	la mère
coffee	le café
tea	le thé
window	la fenêtre
forest	la forêt
river	la rivière
summer	l'été
winter	l'hiver
castle	le château
library	la bibliothèque
hospital	l'hôpital
boy	le garçon
lesson	la leçon
French	français
already	déjà
very	très
where	où
see you soon	à bientôt
How are you?	Ça va ?
Thank you very much!	Merci beaucoup !
to be	être
to prefer	préférer
to write	écrire
Christmas	Noël
party	la fête
key	la clé
teacher	le professeur
beach	la plage
wheat	le blé
science	la science
weather	la météo
naive	naïf
"""

RU_RU = """
алчный	жадный
безмятежный	спокойный, ничем не встревоженный
благодарить	выражать признательность
вдохновение	творческий подъём
величественный	торжественный, внушительный
впечатление	след, оставленный в сознании
гостеприимный	радушный к гостям
добросовестный	честно выполняющий обязанности
жизнерадостный	весёлый, бодрый
заблуждение	ошибочное мнение
излишний	ненужный, лишний
искренний	откровенный, правдивый
кропотливый	требующий усердия и терпения
любознательный	склонный к приобретению знаний
мимолётный	быстро проходящий
неотъемлемый	неотделимый
обширный	занимающий большое пространство
опрометчивый	необдуманный
переполох	суматоха, тревога
предусмотрительный	заранее всё обдумывающий
равнодушный	безразличный
сдержанный	умеющий владеть собой
снисходительный	терпимый к чужим недостаткам
тщательный	очень внимательный, аккуратный
удручённый	подавленный
упрямый	настойчивый, несговорчивый
хрупкий	ломкий
целеустремлённый	имеющий ясную цель
щедрый	не жалеющий денег
язвительный	колкий, насмешливый
"""

UK_EN = """
кіт	cat
собака	dog
кінь	horse
їжак	hedgehog
птах	bird
хліб	bread
молоко	milk
яйце	egg
яблуко	apple
груша	pear
вишня	cherry
сир	cheese
чай	tea
вода	water
дім	house
вікно	window
двері	door
стілець	chair
ліжко	bed
ґанок	porch
ґудзик	button
місто	city
вулиця	street
школа	school
зошит	exercise book
річка	river
ліс	forest
їсти	to eat
пити	to drink
читати	to read
писати	to write
співати	to sing
говорити	to speak
знати	to know
бачити	to see
великий	big
маленький	small
гарний	beautiful
зелений	green
синій	blue
жовтий	yellow
є	there is
її	her
єдиний	only
"""

# English lists whose only Cyrillic is their name.
EN_EN = """
to put off	to postpone
to give up	to stop trying
to look after	to take care of
to run out of	to have no more of
to get on with	to have a good relationship with
to turn down	to refuse
to bring up	to raise a child
to carry on	to continue
to figure out	to understand
to break down	to stop working
to come across	to find by chance
to set up	to establish
"""

NAMES_RU = [
    "Животные", "Еда", "Глаголы", "Прилагательные", "Мой дом", "Тело человека", "Город",
    "Природа и погода", "Семья и профессии", "Полезные фразы", "Школа", "Время", "Названия",
    "Числа и даты", "Урок 1", "Урок 12 — повторение", "Слова к экзамену", "Английский, 5 класс",
    "Unit 3. Лексика", "Новые слова", "Немецкий язык", "Французский", "Фразовые глаголы",
    "Толковый словарик", "ЛЕКСИКА", "Словарь №2",
]
NAMES_UK = ["Українська", "Тварини", "Їжа", "Нові слова", "Урок 7", "Англійська мова", "Ґанок"]
NAMES_EN = [
    "Animals", "Food", "Verbs", "Adjectives", "My home", "Body", "City", "Weather", "People",
    "Phrases", "School", "Time", "Names", "Numbers", "Unit 5", "Lesson 12", "Vocabulary",
    "Words 2009", "Week 3 - revision",
]
NAMES_DE = ["Deutsch", "Wortschatz", "Lektion 4", "Übungen", "Vokabeln für die Prüfung",
            "Französisch", "Wörter"]
