/*
 * Supplies the texts of message boxes and key names per language and composes shortcut texts from
 * them. The constant rows are turned once into a table of strings, and the lookups return
 * references into that shared table. A language id is first translated into a culture name, which
 * is then matched in full, then by its two-letter language, and at last replaced by the British
 * English default. ShortCutText stands beside this: it takes a record the caller has already
 * chosen and joins its prefixes and key name.
 */
#include "gui/logic/vcl_language_helper.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace gui {

namespace {

using TRow = std::array<const char*, cVclTextCount>;

// Columns: culture; warning, error, information, confirm; yes, no, OK, cancel, help button; no help,
// help caption; abort, retry, ignore, all, no to all, yes to all; close; the key names backspace, tab,
// escape, enter, space, page up, page down, end, home, left, up, right, down, insert, delete; the
// prefixes shift, ctrl, alt. The no-break space of columns 1 to 17 is added where the table is built.
// clang-format off
constexpr TRow cRows[TVclLanguageHelper::cRecordCount] = {
    {"en-gb", "Warning", "Error", "Information", "Confirm", "&Yes", "&No", "OK", "Cancel", "&Help",
     "No help available", "Help", "&Abort", "&Retry", "&Ignore", "&All", "N&o to All", "Yes to &All", "&Close",
     "BkSp", "Tab", "Esc", "Enter", "Space", "PgUp", "PgDn", "End", "Home", "Left", "Up", "Right", "Down",
     "Ins", "Del", "Shift+", "Ctrl+", "Alt+"},
    {"zh-cn", "警告", "错误", "信息", "确认", "是(&Y)", "否(&N)", "确定", "取消", "帮助(&H)", "没有可用的帮助", "帮助", "中止(&A)",
     "重试(&R)", "忽略(&I)", "全部(&A)", "全部否(&O)", "全部是(&A)", "关闭(&C)", "BkSp", "Tab", "Esc", "Enter", "Space",
     "PgUp", "PgDn", "End", "Home", "Left", "Up", "Right", "Down", "Ins", "Del", "Shift+", "Ctrl+", "Alt+"},
    {"hr", "Upozorenje", "Pogreška", "Informacija", "Potvrda", "&Da", "&Ne", "U redu", "Odustani", "&Pomoć",
     "Pomoć nije dostupna", "Pomoć", "&Prekini", "Pok&ušaj ponovo", "&Zanemari", "&Sve", "N&e za sve",
     "Da za s&ve", "&Zatvori", "BkSp", "Tab", "Esc", "Enter", "Razmak", "PgUp", "PgDn", "End", "Home", "Lijevo",
     "Gore", "Desno", "Dolje", "Ins", "Del", "Shift+", "Ctrl+", "Alt+"},
    {"cs", "Upozornění", "Chyba", "Informace", "Potvrzení", "&Ano", "&Ne", "OK", "Storno", "&Nápověda",
     "Nápověda není k dispozici", "Nápověda", "&Přerušit", "&Opakovat", "&Ignorovat", "&Vše", "N&e všem",
     "An&o všem", "&Zavřít", "BkSp", "Tab", "Esc", "Enter", "Mezerník", "PgUp", "PgDn", "End", "Home", "Vlevo",
     "Nahoru", "Vpravo", "Dolů", "Ins", "Del", "Shift+", "Ctrl+", "Alt+"},
    {"da", "Advarsel", "Fejl", "Information", "Bekræft", "&Ja", "&Nej", "OK", "Annuller", "&Hjælp",
     "Ingen hjælp tilgængelig", "Hjælp", "&Afbryd", "&Prøv igen", "&Ignorer", "&Alle", "N&ej til alle",
     "Ja til a&lle", "&Luk", "BkSp", "Tab", "Esc", "Enter", "Mellemrum", "PgUp", "PgDn", "End", "Home",
     "Venstre", "Op", "Højre", "Ned", "Ins", "Del", "Skift+", "Ctrl+", "Alt+"},
    {"nl-nl", "Waarschuwing", "Fout", "Informatie", "Bevestigen", "&Ja", "&Nee", "OK", "Annuleren", "&Help",
     "Geen help beschikbaar", "Help", "&Afbreken", "&Opnieuw", "&Negeren", "&Alle", "N&ee op alles",
     "Ja op a&lles", "&Sluiten", "BkSp", "Tab", "Esc", "Enter", "Spatie", "PgUp", "PgDn", "End", "Home",
     "Links", "Omhoog", "Rechts", "Omlaag", "Ins", "Del", "Shift+", "Ctrl+", "Alt+"},
    {"bg", "Предупреждение", "Грешка", "Информация", "Потвърждение", "&Да", "&Не", "OK", "Отказ", "&Помощ",
     "Няма налична помощ", "Помощ", "&Прекъсни", "&Опитай пак", "&Пренебрегни", "&Всички", "Н&е за всички",
     "Да за в&сички", "&Затвори", "BkSp", "Tab", "Esc", "Enter", "Интервал", "PgUp", "PgDn", "End", "Home",
     "Наляво", "Нагоре", "Надясно", "Надолу", "Ins", "Del", "Shift+", "Ctrl+", "Alt+"},
    {"en-ca", "Warning", "Error", "Information", "Confirm", "&Yes", "&No", "OK", "Cancel", "&Help",
     "No help available", "Help", "&Abort", "&Retry", "&Ignore", "&All", "N&o to All", "Yes to &All", "&Close",
     "BkSp", "Tab", "Esc", "Enter", "Space", "PgUp", "PgDn", "End", "Home", "Left", "Up", "Right", "Down",
     "Ins", "Del", "Shift+", "Ctrl+", "Alt+"},
    {"en-us", "Warning", "Error", "Information", "Confirm", "&Yes", "&No", "OK", "Cancel", "&Help",
     "No help available", "Help", "&Abort", "&Retry", "&Ignore", "&All", "N&o to All", "Yes to &All", "&Close",
     "BkSp", "Tab", "Esc", "Enter", "Space", "PgUp", "PgDn", "End", "Home", "Left", "Up", "Right", "Down",
     "Ins", "Del", "Shift+", "Ctrl+", "Alt+"},
    {"fi", "Varoitus", "Virhe", "Tiedote", "Vahvista", "&Kyllä", "&Ei", "OK", "Peruuta", "&Ohje",
     "Ohjetta ei ole saatavilla", "Ohje", "&Keskeytä", "&Yritä uudelleen", "&Ohita", "K&aikki", "E&i kaikkiin",
     "Kyllä k&aikkiin", "&Sulje", "BkSp", "Tab", "Esc", "Enter", "Välilyönti", "PgUp", "PgDn", "End", "Home",
     "Vasen", "Ylös", "Oikea", "Alas", "Ins", "Del", "Vaihto+", "Ctrl+", "Alt+"},
    {"fr-fr", "Avertissement", "Erreur", "Information", "Confirmation", "&Oui", "&Non", "OK", "Annuler",
     "&Aide", "Aucune aide disponible", "Aide", "&Abandonner", "&Réessayer", "&Ignorer", "&Tous", "N&on à tout",
     "Oui à &tout", "&Fermer", "Retour", "Tab", "Échap", "Entrée", "Espace", "Pg.Préc", "Pg.Suiv", "Fin",
     "Origine", "Gauche", "Haut", "Droite", "Bas", "Inser", "Suppr", "Maj+", "Ctrl+", "Alt+"},
    {"de-de", "Warnung", "Fehler", "Informationen", "Bestätigen", "&Ja", "&Nein", "OK", "Abbrechen", "&Hilfe",
     "Keine Hilfe verfügbar", "Hilfe", "&Abbrechen", "&Wiederholen", "&Ignorieren", "&Alle", "&Alle Nein",
     "A&lle Ja", "S&chließen", "Rück", "Tab", "Esc", "Eingabe", "Leer", "BildAuf", "BildAb", "Ende", "Pos1",
     "Links", "Auf", "Rechts", "Ab", "Einfg", "Entf", "Umsch+", "Strg+", "Alt+"},
    {"el", "Προειδοποίηση", "Σφάλμα", "Πληροφορίες", "Επιβεβαίωση", "&Ναι", "&Όχι", "OK", "Άκυρο", "&Βοήθεια",
     "Δεν υπάρχει διαθέσιμη βοήθεια", "Βοήθεια", "&Διακοπή", "&Επανάληψη", "&Παράβλεψη", "&Όλα", "Ό&χι σε όλα",
     "Ναι σε ό&λα", "&Κλείσιμο", "BkSp", "Tab", "Esc", "Enter", "Διάστημα", "PgUp", "PgDn", "End", "Home",
     "Αριστερά", "Πάνω", "Δεξιά", "Κάτω", "Ins", "Del", "Shift+", "Ctrl+", "Alt+"},
    {"hu", "Figyelmeztetés", "Hiba", "Információ", "Megerősítés", "&Igen", "&Nem", "OK", "Mégse", "&Súgó",
     "Nincs elérhető súgó", "Súgó", "&Megszakítás", "Ú&jra", "&Kihagyás", "&Mind", "M&indre nem",
     "Mindre i&gen", "&Bezárás", "BkSp", "Tab", "Esc", "Enter", "Szóköz", "PgUp", "PgDn", "End", "Home",
     "Balra", "Fel", "Jobbra", "Le", "Ins", "Del", "Shift+", "Ctrl+", "Alt+"},
    {"it-it", "Avviso", "Errore", "Informazioni", "Conferma", "&Sì", "&No", "OK", "Annulla", "&Guida",
     "Guida non disponibile", "Guida", "&Interrompi", "&Riprova", "&Ignora", "&Tutti", "N&o a tutti",
     "Sì a &tutti", "&Chiudi", "BkSp", "Tab", "Esc", "Invio", "Spazio", "PgSu", "PgGiù", "Fine", "Home",
     "Sinistra", "Su", "Destra", "Giù", "Ins", "Canc", "Maiusc+", "Ctrl+", "Alt+"},
    {"lv", "Brīdinājums", "Kļūda", "Informācija", "Apstiprināt", "&Jā", "&Nē", "Labi", "Atcelt", "&Palīdzība",
     "Palīdzība nav pieejama", "Palīdzība", "&Pārtraukt", "&Mēģināt vēlreiz", "&Ignorēt", "&Visi", "N&ē visiem",
     "Jā v&isiem", "&Aizvērt", "BkSp", "Tab", "Esc", "Enter", "Atstarpe", "PgUp", "PgDn", "End", "Home",
     "Pa kreisi", "Augšup", "Pa labi", "Lejup", "Ins", "Del", "Shift+", "Ctrl+", "Alt+"},
    {"lt", "Įspėjimas", "Klaida", "Informacija", "Patvirtinimas", "&Taip", "&Ne", "Gerai", "Atšaukti",
     "&Žinynas", "Žinynas neprieinamas", "Žinynas", "&Nutraukti", "&Kartoti", "&Ignoruoti", "&Visi",
     "N&e visiems", "Taip v&isiems", "&Uždaryti", "BkSp", "Tab", "Esc", "Enter", "Tarpas", "PgUp", "PgDn",
     "End", "Home", "Kairėn", "Aukštyn", "Dešinėn", "Žemyn", "Ins", "Del", "Shift+", "Ctrl+", "Alt+"},
    {"no-no", "Advarsel", "Feil", "Informasjon", "Bekreft", "&Ja", "&Nei", "OK", "Avbryt", "&Hjelp",
     "Ingen hjelp tilgjengelig", "Hjelp", "&Avbryt", "&Prøv igjen", "&Ignorer", "&Alle", "N&ei til alle",
     "Ja til a&lle", "&Lukk", "BkSp", "Tab", "Esc", "Enter", "Mellomrom", "PgUp", "PgDn", "End", "Home",
     "Venstre", "Opp", "Høyre", "Ned", "Ins", "Del", "Skift+", "Ctrl+", "Alt+"},
    {"pl", "Ostrzeżenie", "Błąd", "Informacja", "Potwierdzenie", "&Tak", "&Nie", "OK", "Anuluj", "&Pomoc",
     "Pomoc niedostępna", "Pomoc", "&Przerwij", "&Ponów", "&Ignoruj", "&Wszystkie", "N&ie dla wszystkich",
     "Tak dla &wszystkich", "&Zamknij", "BkSp", "Tab", "Esc", "Enter", "Spacja", "PgUp", "PgDn", "End", "Home",
     "W lewo", "W górę", "W prawo", "W dół", "Ins", "Del", "Shift+", "Ctrl+", "Alt+"},
    {"pt-pt", "Aviso", "Erro", "Informação", "Confirmar", "&Sim", "&Não", "OK", "Cancelar", "&Ajuda",
     "Não há ajuda disponível", "Ajuda", "&Abortar", "&Repetir", "&Ignorar", "&Todos", "N&ão para todos",
     "Sim para &todos", "&Fechar", "BkSp", "Tab", "Esc", "Enter", "Espaço", "PgUp", "PgDn", "End", "Home",
     "Esquerda", "Cima", "Direita", "Baixo", "Ins", "Del", "Shift+", "Ctrl+", "Alt+"},
    {"ro", "Avertisment", "Eroare", "Informație", "Confirmare", "&Da", "&Nu", "OK", "Anulare", "&Ajutor",
     "Nu este disponibil niciun ajutor", "Ajutor", "&Abandon", "&Reîncercare", "&Ignorare", "&Toate",
     "N&u la toate", "Da la &toate", "Î&nchidere", "BkSp", "Tab", "Esc", "Enter", "Spațiu", "PgUp", "PgDn",
     "End", "Home", "Stânga", "Sus", "Dreapta", "Jos", "Ins", "Del", "Shift+", "Ctrl+", "Alt+"},
    {"ru", "Предупреждение", "Ошибка", "Информация", "Подтверждение", "&Да", "&Нет", "OK", "Отмена", "&Справка",
     "Справка недоступна", "Справка", "&Прервать", "&Повторить", "&Пропустить", "&Все", "Н&ет для всех",
     "Да для &всех", "&Закрыть", "BkSp", "Tab", "Esc", "Enter", "Пробел", "PgUp", "PgDn", "End", "Home",
     "Влево", "Вверх", "Вправо", "Вниз", "Ins", "Del", "Shift+", "Ctrl+", "Alt+"},
    {"sr-sp", "Upozorenje", "Greška", "Informacija", "Potvrda", "&Da", "&Ne", "U redu", "Otkaži", "&Pomoć",
     "Pomoć nije dostupna", "Pomoć", "&Prekini", "Pok&ušaj ponovo", "&Zanemari", "&Sve", "N&e za sve",
     "Da za s&ve", "&Zatvori", "BkSp", "Tab", "Esc", "Enter", "Razmak", "PgUp", "PgDn", "End", "Home", "Levo",
     "Gore", "Desno", "Dole", "Ins", "Del", "Shift+", "Ctrl+", "Alt+"},
    {"sk", "Upozornenie", "Chyba", "Informácia", "Potvrdenie", "&Áno", "&Nie", "OK", "Zrušiť", "&Pomocník",
     "Pomocník nie je k dispozícii", "Pomocník", "&Prerušiť", "&Opakovať", "&Ignorovať", "&Všetko",
     "N&ie všetkým", "Án&o všetkým", "&Zavrieť", "BkSp", "Tab", "Esc", "Enter", "Medzerník", "PgUp", "PgDn",
     "End", "Home", "Doľava", "Nahor", "Doprava", "Nadol", "Ins", "Del", "Shift+", "Ctrl+", "Alt+"},
    {"sl", "Opozorilo", "Napaka", "Informacija", "Potrditev", "&Da", "&Ne", "V redu", "Prekliči", "&Pomoč",
     "Pomoč ni na voljo", "Pomoč", "P&rekini", "Poskusi &znova", "&Prezri", "&Vse", "N&e za vse", "Da za v&se",
     "&Zapri", "BkSp", "Tab", "Esc", "Enter", "Preslednica", "PgUp", "PgDn", "End", "Home", "Levo", "Gor",
     "Desno", "Dol", "Ins", "Del", "Shift+", "Ctrl+", "Alt+"},
    {"es-es", "Advertencia", "Error", "Información", "Confirmar", "&Sí", "&No", "OK", "Cancelar", "&Ayuda",
     "No hay ayuda disponible", "Ayuda", "&Cancelar", "&Repetir", "&Ignorar", "&Todos", "&Todos no",
     "T&odos sí", "&Cerrar", "Retr", "Tab", "Esc", "Entrar", "Espacio", "Re Pág", "Av Pág", "Fin", "Inicio",
     "Izquierda", "Re", "Derecha", "Av", "Insertar", "Supr", "Mayús+", "Ctrl+", "Alt+"},
    {"sv-se", "Varning", "Fel", "Information", "Bekräfta", "&Ja", "&Nej", "OK", "Avbryt", "&Hjälp",
     "Ingen hjälp tillgänglig", "Hjälp", "&Avbryt", "&Försök igen", "&Ignorera", "&Alla", "N&ej till alla",
     "Ja till a&lla", "&Stäng", "BkSp", "Tab", "Esc", "Enter", "Blanksteg", "PgUp", "PgDn", "End", "Home",
     "Vänster", "Upp", "Höger", "Ned", "Ins", "Del", "Skift+", "Ctrl+", "Alt+"},
    {"th", "คำเตือน", "ข้อผิดพลาด", "ข้อมูล", "ยืนยัน", "&ใช่", "&ไม่ใช่", "ตกลง", "ยกเลิก", "&วิธีใช้",
     "ไม่มีวิธีใช้", "วิธีใช้", "&ยกเลิก", "&ลองใหม่", "&ละเว้น", "&ทั้งหมด", "ไม่ใช่ทั้งหมด", "ใช่ทั้งหมด",
     "&ปิด", "BkSp", "Tab", "Esc", "Enter", "Space", "PgUp", "PgDn", "End", "Home", "Left", "Up", "Right",
     "Down", "Ins", "Del", "Shift+", "Ctrl+", "Alt+"},
    {"tr", "Uyarı", "Hata", "Bilgi", "Onay", "&Evet", "&Hayır", "Tamam", "İptal", "&Yardım",
     "Yardım bulunamadı", "Yardım", "&Durdur", "&Yeniden dene", "&Yoksay", "&Tümü", "Tümüne h&ayır",
     "Tümüne &evet", "&Kapat", "BkSp", "Tab", "Esc", "Enter", "Boşluk", "PgUp", "PgDn", "End", "Home", "Sol",
     "Yukarı", "Sağ", "Aşağı", "Ins", "Del", "Shift+", "Ctrl+", "Alt+"},
};
// clang-format on

// The cultures whose message-box texts carry no trailing no-break space.
bool WithoutNoBreakSpace(std::string_view aCulture) {
  // These names are compared exactly, so they have to be spelled like the first column of cRows,
  // in lower case. A culture missing here gets the trailing space.
  for (std::string_view plain : {"en-gb", "en-ca", "en-us", "de-de", "th"})
    if (aCulture == plain) return true;
  return false;
}

// Copies the literals into strings and then appends the no-break space where the culture calls for
// it, so that cRows can stay readable without an invisible character in its cells.
std::array<TVclResourceStrings, TVclLanguageHelper::cRecordCount> BuildTable() {
  std::array<TVclResourceStrings, TVclLanguageHelper::cRecordCount> table;
  for (std::size_t r = 0; r < table.size(); ++r) {
    // Each row has to fill all cVclTextCount cells. Missing initialisers would be null pointers
    // without a compiler error, and building a string from a null pointer is undefined behaviour.
    for (std::size_t c = 0; c < cVclTextCount; ++c) table[r].FTexts[c] = cRows[r][c];
    if (WithoutNoBreakSpace(cRows[r][0])) continue;
    // Starts after the culture column, because the lookups compare that key in full and a trailing
    // space would break them. It ends with vtYesToAll: in "es-es" the text "&Sí" gains the space,
    // while "&Cerrar" in the next column and the key names stay as written.
    for (std::size_t c = vtWarning; c <= vtYesToAll; ++c) table[r].FTexts[c] += "\u00a0";
  }
  return table;
}

// The one place that owns the records. The references handed out by the lookups stay valid until
// the static objects are destroyed at program end.
const std::array<TVclResourceStrings, TVclLanguageHelper::cRecordCount>& Table() {
  // Built at the first call and not at program load, so it can also be used while other static
  // objects are being initialised. The language guarantees that this runs once even if several
  // threads arrive together.
  static const auto table = BuildTable();
  return table;
}

// Brings a requested name to the lower case of the table's keys, so "EN-us" finds "en-us".
std::string Lower(std::string_view aText) {
  std::string lower(aText);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which a plain char can hold for bytes above 127.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

bool StartsWith(std::string_view aText, std::string_view aStart) {
  // substr stops at the end of a shorter text, so a start longer than the text simply compares
  // unequal. An empty start matches everything, which the callers rule out beforehand.
  return aText.substr(0, aStart.size()) == aStart;
}

// The cultures of the language ids this program meets (the database's languages and their neighbours).
constexpr std::pair<std::int32_t, const char*> cCultures[] = {
    {1033, "en-US"}, {2057, "en-GB"},      {4105, "en-CA"}, {3082, "es-ES"}, {1034, "es-ES"},
    {2058, "es-MX"}, {1031, "de-DE"},      {3079, "de-AT"}, {2055, "de-CH"}, {1036, "fr-FR"},
    {3084, "fr-CA"}, {1040, "it-IT"},      {1043, "nl-NL"}, {1045, "pl-PL"}, {1029, "cs-CZ"},
    {1030, "da-DK"}, {1035, "fi-FI"},      {1032, "el-GR"}, {1038, "hu-HU"}, {1062, "lv-LV"},
    {1063, "lt-LT"}, {1044, "nb-NO"},      {2070, "pt-PT"}, {1046, "pt-BR"}, {1048, "ro-RO"},
    {1049, "ru-RU"}, {2074, "sr-Latn-CS"}, {1051, "sk-SK"}, {1060, "sl-SI"}, {1053, "sv-SE"},
    {1054, "th-TH"}, {1055, "tr-TR"},      {2052, "zh-CN"}, {1050, "hr-HR"}, {1026, "bg-BG"},
    {1041, "ja-JP"}};

}  // namespace

const TVclResourceStrings& TVclLanguageHelper::Record(int aIndex) {
  // An index out of range is pulled to the nearest end instead of failing: -1 gives the first row,
  // and cRecordCount gives the last. The clamp comes before the cast, as a negative index would
  // otherwise become a huge unsigned one.
  return Table()[static_cast<std::size_t>(std::clamp(aIndex, 0, cRecordCount - 1))];
}

const TVclResourceStrings& TVclLanguageHelper::Default() {
  // Found by its key and not by its position, so moving the row does not change the default. The
  // first row is only the answer if the key is gone from the table.
  for (const TVclResourceStrings& record : Table())
    if (record.Text(vtCulture) == "en-gb") return record;
  return Table().front();
}

// Tries the full name, then the language alone, then the default, so a caller gets a usable record
// for whatever name it passes, the empty one included.
const TVclResourceStrings& TVclLanguageHelper::ByCulture(std::string_view aCulture) {
  // The longest keys have five characters, a language and a region such as "es-es". Longer names
  // are cut to that length, so "sr-Latn-CS" becomes "sr-la"; shorter ones are taken whole.
  const std::string name = Lower(aCulture.substr(0, 5));
  // The exact pass has to come first: by language alone "en-US" would stop at "en-gb", the first
  // row that starts with "en".
  for (const TVclResourceStrings& record : Table())
    if (record.Text(vtCulture) == name) return record;
  // Takes the first row of the same language: "pt-br" finds "pt-pt", and "hr-hr" finds "hr", whose
  // key has no region. Names under two characters are kept out, as "d" would match Danish and an
  // empty name the first row.
  if (name.size() >= 2)
    for (const TVclResourceStrings& record : Table())
      if (StartsWith(record.Text(vtCulture), name.substr(0, 2))) return record;
  return Default();
}

// Compares the code at its full length as the start of a key, without the cut and the second pass
// of ByCulture. "EN" gives "en-gb" because that row comes before the other English ones, so the
// row order is part of the result.
const TVclResourceStrings& TVclLanguageHelper::ByLanguageCode(std::string_view aCode) {
  const std::string code = Lower(aCode);
  // Any key starts with an empty code, so without this check the first row would be returned
  // whatever its language.
  if (!code.empty())
    for (const TVclResourceStrings& record : Table())
      if (StartsWith(record.Text(vtCulture), code)) return record;
  return Default();
}

// Searches cCultures from the front. Each id stands there once, so its entries may be in any
// order, but several ids can share a culture, as 3082 and 1034 do with "es-ES".
std::string TVclLanguageHelper::CultureOfLCID(std::int32_t aLCID) {
  for (const auto& [lcid, culture] : cCultures)
    if (lcid == aLCID) return culture;
  // The empty string means that the id is not listed; ByLCID relies on it.
  return {};
}

// Goes from the id to a culture name and from there through the fallbacks of ByCulture. 2058
// becomes "es-MX", which has no row, and so ends at "es-es".
const TVclResourceStrings& TVclLanguageHelper::ByLCID(std::int32_t aLCID) {
  const std::string culture = CultureOfLCID(aLCID);
  // Two ways lead to the default: an unlisted id such as 0 directly, and a listed one without a
  // row, such as 1041 with "ja-JP", through ByCulture. Both branches are references, so no record
  // is copied.
  return culture.empty() ? Default() : ByCulture(culture);
}

// Finds the text of the key first and puts the prefixes before it afterwards. 0x6053 splits into
// key 0x53, which is "S", and the bits 0x2000 and 0x4000; with the Spanish record this gives
// "Mayús+Ctrl+S".
std::string ShortCutText(std::uint16_t aShortCut, const TVclResourceStrings& aRecord) {
  // The key is a Windows virtual key code in the low byte. The modifier bits lie above it and have
  // to be masked off before the comparisons below.
  const int key = aShortCut & 0xFF;
  std::string text;
  if (key == 8 || key == 9) {
    text = aRecord.Text(key == 8 ? vtKeyBackspace : vtKeyTab);
  } else if (key == 13) {
    text = aRecord.Text(vtKeyEnter);
  } else if (key == 27) {
    text = aRecord.Text(vtKeyEscape);
  } else if (key >= 32 && key <= 40) {
    // The nine codes from space to down arrow run in the same order as their columns, so the
    // distance from 32 selects the text: 33 is one past vtKeySpace, page up. Reordering those
    // columns or their enumerators would give wrong names without any error.
    text = aRecord.Text(static_cast<TVclText>(vtKeySpace + (key - 32)));
  } else if (key == 45 || key == 46) {
    // Insert and delete cannot join the range above, since the codes 41 to 44 lie between and have
    // no text here.
    text = aRecord.Text(key == 45 ? vtKeyInsert : vtKeyDelete);
  } else if ((key >= 48 && key <= 57) || (key >= 65 && key <= 90)) {
    // For the digits and the letters A to Z the key code equals the ASCII character, so it is the
    // text itself and needs no translation.
    text = std::string(1, static_cast<char>(key));
  } else if (key >= 96 && key <= 105) {
    // Keypad digits start at 96, so 97 gives '0' + 1, which is "1". The result is the same text as
    // for the digit in the main row.
    text = std::string(1, static_cast<char>('0' + (key - 96)));
  } else if (key >= 112 && key <= 135) {
    // Function keys count from 112, hence 112 - 111 = 1 for "F1" and 135 - 111 = 24 for "F24".
    text = "F" + std::to_string(key - 111);
  }
  // Leaves before the prefixes are added; otherwise ctrl with the unnamed key 200 would read as a
  // bare "Ctrl+".
  if (text.empty()) return {};
  std::string prefixes;
  // The order of these three lines is the order on screen, shift before ctrl before alt, whatever
  // the numeric order of the bits. Each prefix brings its own plus sign from the table, so nothing
  // is inserted between the parts.
  if (aShortCut & 0x2000) prefixes += aRecord.Text(vtPrefixShift);
  if (aShortCut & 0x4000) prefixes += aRecord.Text(vtPrefixCtrl);
  if (aShortCut & 0x8000) prefixes += aRecord.Text(vtPrefixAlt);
  return prefixes + text;
}

}  // namespace gui
