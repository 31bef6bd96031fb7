/*
 * Holds the texts of the daily readings and looks them up by a three-letter code. In 27 of the
 * codes the letters stand for the physical, emotional and intellectual cycle in that order, each H
 * for high, L for low or C for critical; every combination has its own text. THJ and TLJ stand
 * apart for days when all three reach their highest or lowest point together. kReadings pairs each
 * code with its lines, find_reading() searches it, and all_readings() hands out the whole table.
 * The table is constant data, so the results stay valid throughout the program.
 */
#include "core/readings.h"

#include <algorithm>
#include <iterator>

namespace kv {
namespace {

// The peak day itself, while HHH covers the longer high period. Each text line carries its own
// ten-space indent, and an empty string makes a blank line between paragraphs.
constexpr std::string_view kLinesTHJ[] = {
    "          TODAY IS A TRIPLE HIGH JACKPOT DAY. YOUR PHYSICAL,",
    "          EMOTIONAL AND INTELLECTUAL CYCLES ALL STAND AT THEIR",
    "          GREATEST HEIGHT AT THE SAME TIME, AN EVENT THAT COMES ROUND",
    "          ONLY RARELY. THE SAME PEAK MAY ALSO FALL ON THE DAY BEFORE",
    "          OR THE DAY AFTER, SO WATCH THE DAYS ON EITHER SIDE OF THIS",
    "          ONE AS WELL. YOUR PHYSICAL ENERGY IS VERY HIGH, AND SO ARE",
    "          YOUR AWARENESS, YOUR SENSITIVITY TO THE PEOPLE AROUND YOU",
    "          AND YOUR MENTAL POWER. FEW DAYS SUIT WHATEVER YOU TAKE ON",
    "          BETTER THAN THIS ONE.",
    "",
    "          MAKE THE DECISIONS YOU HAVE BEEN PUTTING OFF. AN",
    "          EXAMINATION OR TEST SHOULD GO WELL, AND A GAME OF CHANCE",
    "          MAY FAVOUR YOU MORE THAN USUAL TODAY.",
    "",
    "          EXPECT A BRIGHT AND CHEERFUL MOOD THAT OTHERS WILL NOTICE",
    "          AND SHARE. ENJOY IT AND MAKE THE MOST OF EVERY HOUR OF THIS",
    "          DAY.",
};

// The lowest day itself, as against LLL for the whole low period. Recharge describes three low
// cycles here, though in HCC, CHL and CLC it marks a critical one.
constexpr std::string_view kLinesTLJ[] = {
    "          TODAY IS A TRIPLE LOW DAY. YOUR PHYSICAL, EMOTIONAL AND",
    "          INTELLECTUAL CYCLES HAVE ALL SUNK TO THEIR DEEPEST NEGATIVE",
    "          POINT TOGETHER, AND THE SAME MAY HOLD FOR THE DAY BEFORE OR",
    "          THE DAY AFTER. THINK OF IT AS A DAY OF TOTAL RECHARGE:",
    "          BODY, FEELINGS AND MIND ARE ALL GATHERING STRENGTH FOR THE",
    "          RISE THAT FOLLOWS. YOUR METABOLISM RUNS LOW NOW, SO YOUR",
    "          BODY BURNS LESS THAN USUAL, TIRES SOONER AND NEEDS MORE",
    "          SLEEP THAN IT DOES ON OTHER DAYS.",
    "",
    "          WATCH WHAT YOU EAT AND DRINK TODAY, AND KEEP YOUR MEALS",
    "          LIGHT AND SIMPLE.",
    "",
    "          PUT OFF ANY MAJOR DECISION, ABOVE ALL ONE THAT CONCERNS",
    "          MONEY, UNTIL YOUR CYCLES CLIMB AGAIN. AVOID HARD PHYSICAL",
    "          EXERTION AND HEAVY WORK. TAKE IT EASY, REST WHEN YOU CAN",
    "          AND LET THE DAY PASS QUIETLY.",
};

// The first two letters carry the romance and exercise advice; the L alone is why major decisions
// are ruled out. Edits must keep each letter and its advice together.
constexpr std::string_view kLinesHHL[] = {
    "          A DAY OF LUCK IN ROMANCE. YOUR PHYSICAL AND EMOTIONAL",
    "          CYCLES ARE BOTH HIGH, SO YOU FEEL CHARGED IN BODY AND",
    "          FEELING ALIKE, AND OTHERS FIND YOU MORE ATTRACTIVE THAN",
    "          USUAL. ENJOY THE ATTENTION.",
    "",
    "          AVOID MAJOR DECISIONS WHILE YOUR INTELLECTUAL CYCLE IS LOW.",
    "          EXERCISE IS A GOOD IDEA TODAY. YOUR SENSITIVITY, YOUR",
    "          ENDURANCE AND YOUR INITIATIVE ALL RUN HIGH, SO PUT THEM TO",
    "          WORK WHERE THEY COUNT.",
};

// Only the middle letter is low, so the warnings concern moods and emotional balance, while sports
// and business are favoured.
constexpr std::string_view kLinesHLH[] = {
    "          YOUR MENTAL AND PHYSICAL ENERGY ARE AT THEIR HEIGHT,",
    "          BRINGING LUCK IN SPORTS AND IN BUSINESS.",
    "",
    "          YOUR EMOTIONAL CYCLE IS LOW, SO STAY AWAY FROM SITUATIONS",
    "          THAT CALL FOR EMOTIONAL BALANCE.",
    "",
    "          THE LOW EMOTIONAL CYCLE MAY ALSO MAKE YOU MOODY AND QUICK",
    "          TO TAKE OFFENCE. TRY TO BE CONTENT WITH WHAT THE DAY BRINGS",
    "          AND DO NOT ASK TOO MUCH OF IT.",
    "",
    "          DO SOMETHING KIND FOR SOMEONE THIS WEEK; IT WILL LIFT YOUR",
    "          SPIRITS AS WELL AS THEIRS.",
};

// The low physical cycle is not named; it shows only in the advice to keep physical tasks to
// routine, so dropping that paragraph would lose the L.
constexpr std::string_view kLinesLHH[] = {
    "          LUCK IS WITH YOU AT WORK AND IN YOUR SOCIAL RELATIONSHIPS,",
    "          SO MEET PEOPLE AND SPEAK UP.",
    "",
    "          THIS IS A GOOD TIME TO MAKE DECISIONS ABOUT MONEY OR ABOUT",
    "          THE COURSE OF YOUR CAREER.",
    "",
    "          FAVOUR STUDY OVER PHYSICAL WORK TODAY; KEEP ANY PHYSICAL",
    "          TASKS TO YOUR USUAL ROUTINE.",
};

// The C is worded as a cycle that is changing. It brings the same advice against major decisions
// as the L of HHL, for a different reason.
constexpr std::string_view kLinesHHC[] = {
    "          A GOOD DAY FOR SPORT AND ANY KIND OF ACTIVE PLAY. YOUR BODY",
    "          AND YOUR FEELINGS ARE BOTH STRONG, SO STRESS IS EASILY",
    "          HANDLED TODAY.",
    "",
    "          YOUR INTELLECTUAL CYCLE IS CHANGING, WHICH MAKES THIS A",
    "          POOR DAY FOR TASKS THAT NEED MENTAL SHARPNESS. LEAVE MAJOR",
    "          DECISIONS FOR ANOTHER DAY.",
    "",
    "          A SMALL FAVOUR DONE FOR SOMEONE TODAY MAY BE REPAID TO YOU",
    "          MANY TIMES OVER.",
};

// Here the C is both changing over and recharging, two wordings for one state. The middle position
// makes it the emotional cycle, hence the warning about emotional stress.
constexpr std::string_view kLinesHCH[] = {
    "          YOUR PHYSICAL AND INTELLECTUAL CYCLES ARE BOTH HIGH TODAY,",
    "          WHILE YOUR EMOTIONAL CYCLE IS CHANGING OVER AND RECHARGING",
    "          ITS STRENGTH.",
    "",
    "          USE YOUR MIND AND YOUR BODY CONSTRUCTIVELY, BUT KEEP CLEAR",
    "          OF EMOTIONAL STRESS. EXPECT TO BE MORE SENSITIVE THAN USUAL",
    "          TODAY.",
};

// Two critical cycles share one sentence. The advice on decisions answers the last letter, the
// drained feelings the middle one.
constexpr std::string_view kLinesHCC[] = {
    "          YOUR PHYSICAL CYCLE IS HIGH TODAY, WHILE YOUR EMOTIONAL AND",
    "          INTELLECTUAL CYCLES ARE BOTH AT A CRITICAL POINT OR",
    "          RECHARGING FOR THE DAYS AHEAD.",
    "",
    "          A GOOD DAY FOR EXERCISE AND FOR DISCOVERING TALENTS YOU DID",
    "          NOT KNOW YOU HAD.",
    "",
    "          AVOID MAKING DECISIONS. YOU MAY FEEL EMOTIONALLY DRAINED,",
    "          BUT DO NOT TAKE IT OUT ON THE PEOPLE AROUND YOU; THEY ARE",
    "          NOT THE CAUSE.",
};

// All three states occur at once: strong body, critical emotions, negative mind. Negative is this
// text's wording for L.
constexpr std::string_view kLinesHCL[] = {
    "          YOU ARE PHYSICALLY STRONG TODAY, BUT YOUR MIND IS ON A",
    "          NEGATIVE SWING AND YOUR EMOTIONS HAVE REACHED A CRITICAL",
    "          POINT IN THEIR CYCLE.",
    "",
    "          PRACTISE MODERATION IN EVERYTHING YOU DO, FROM WORK TO FOOD",
    "          TO PLAY.",
    "",
    "          KEEP THINGS ROUTINE. EVENTS MAY NOT SEEM LOGICAL TODAY, SO",
    "          DO NOT LET THAT WORRY YOU.",
};

// HCL with the last two letters swapped, so the moods come from a low cycle and the ban on major
// decisions from a recharging one.
constexpr std::string_view kLinesHLC[] = {
    "          YOUR PHYSICAL CYCLE IS ON THE PLUS SIDE, BUT KEEP YOUR",
    "          ACTIVITIES SHORT TODAY AND PLAN AHEAD BEFORE YOU START ON",
    "          ANY OF THEM.",
    "",
    "          YOUR LOW EMOTIONAL CYCLE MAY BRING MOODS; DO NOT LET THEM",
    "          RULE YOUR DAY.",
    "",
    "          YOUR INTELLECT IS RECHARGING, SO MAKE NO MAJOR DECISIONS",
    "          TODAY; THEY WILL COME MORE EASILY IN A DAY OR TWO. FIND",
    "          TIME TO RELAX, PERHAPS WITH A BOOK, SOME MUSIC OR A WALK,",
    "          AND LET YOUR MIND REST.",
};

// Only the first letter is critical, so physical activity is what the text advises against.
constexpr std::string_view kLinesCHH[] = {
    "          RELAX AND REFLECT TODAY, AND AVOID PHYSICAL ACTIVITY WHILE",
    "          YOUR PHYSICAL CYCLE IS CRITICAL.",
    "",
    "          WORK AT UNDERSTANDING YOUR EMOTIONS AND THE HIDDEN TALENTS",
    "          THAT LIE BEHIND THEM.",
    "",
    "          DO SOMETHING KIND FOR SOMEONE. YOU HAVE THE ANSWERS TODAY;",
    "          JUST MAKE SURE THAT YOU UNDERSTAND THE QUESTIONS BEFORE YOU",
    "          ANSWER THEM.",
};

// The first C limits physical activity; the last one hands the big decisions to others and asks
// for papers to be checked again.
constexpr std::string_view kLinesCHC[] = {
    "          YOU ARE EMOTIONALLY CHARGED TODAY, YET IT IS WISE TO AVOID",
    "          NEW INVOLVEMENTS WITH OTHERS.",
    "",
    "          DO NOT OVERDO PHYSICAL ACTIVITY, AND KEEP TO YOUR ROUTINE",
    "          IN WORK AND PLAY ALIKE.",
    "",
    "          LET OTHERS MAKE THE BIG DECISIONS TODAY; YOUR TURN WILL",
    "          COME SOON ENOUGH.",
    "",
    "          CHECK YOUR PAPERS AGAIN BEFORE YOU SIGN, SEND OR FILE ANY",
    "          OF THEM TODAY.",
};

// The L appears as impaired judgement and the C as recharging energy; neither "low" nor "critical"
// occurs, so a search for those words misses this text.
constexpr std::string_view kLinesCHL[] = {
    "          YOUR EMOTIONAL ENERGY IS HIGH BUT YOUR JUDGEMENT IS",
    "          IMPAIRED, SO MAKE NO MAJOR DECISIONS, ABOVE ALL ANY THAT",
    "          CONCERN MONEY.",
    "",
    "          YOUR PHYSICAL ENERGY IS RECHARGING; KEEP EXERCISE TO A",
    "          MINIMUM FOR NOW.",
    "",
    "          YOUR CREATIVITY IS VERY HIGH, SO PUT IT TO GOOD USE.",
};

// The word "cycle" does not occur here. Both critical ones show as things to avoid or keep down,
// the high one as sharp logic.
constexpr std::string_view kLinesCCH[] = {
    "          AN EXCELLENT DAY FOR READING, FOR STUDY AND FOR TAKING",
    "          TESTS. YOU MAY EVEN DO WELL AT TEACHING OTHERS WHAT YOU",
    "          KNOW.",
    "",
    "          STAY OUT OF EMOTIONAL INVOLVEMENTS AND KEEP YOUR PHYSICAL",
    "          ACTIVITY TO A MINIMUM.",
    "",
    "          YOUR PERCEPTION OF PEOPLE MAY BE DULL TODAY, BUT YOUR LOGIC",
    "          IS SHARP.",
};

// Differs from CCH in the middle letter alone, and both favour the mind over body and feelings, so
// a mix-up of the two codes would be hard to notice.
constexpr std::string_view kLinesCLH[] = {
    "          THINK. YOUR INTELLECTUAL CYCLE IS HIGH, SO PUT YOUR MIND TO",
    "          GOOD USE TODAY; YOU MAY HELP SOMEONE WITHOUT EVEN BEING",
    "          AWARE OF IT.",
    "",
    "          LEAVE PHYSICAL ACTIVITY UNTIL TOMORROW.",
    "",
    "          AVOID EMOTIONAL ATTACHMENTS. MATERIAL THINGS MATTER LITTLE",
    "          ON A DAY LIKE THIS ONE.",
};

// The last letter turns CCH around: rest replaces study and tests, while the two critical cycles
// are described as changing.
constexpr std::string_view kLinesCCL[] = {
    "          A GOOD DAY FOR REST. YOUR MENTAL CAPACITY IS LOW, SO KEEP",
    "          YOUR THINKING UNDER CONTROL.",
    "",
    "          YOUR EMOTIONAL AND PHYSICAL CYCLES ARE CHANGING; KEEP YOUR",
    "          ACTIVITY TO A MINIMUM.",
    "",
    "          YOU MAY FEEL CLUMSY AND UNFOCUSED TODAY, SO TAKE CARE WITH",
    "          WHAT YOU HANDLE.",
};

// The text names the two recharging cycles; only the code tells that the emotional one is low.
constexpr std::string_view kLinesCLC[] = {
    "          YOUR PHYSICAL AND INTELLECTUAL CYCLES ARE BOTH RECHARGING",
    "          TODAY, SO KEEP TO YOUR NORMAL ROUTINE AND DO NOT PUSH",
    "          YOURSELF HARD.",
    "",
    "          A GOOD TIME TO TALK ABOUT YOUR FEELINGS; SOMEONE CLOSE TO",
    "          YOU WILL LISTEN.",
    "",
    "          IF YOU FORGET A FEW SMALL THINGS TODAY, DO NOT WORRY; THEY",
    "          DO NOT MATTER.",
};

// Again the low emotional cycle goes unnamed; the text speaks of the critical physical cycle and
// the negative intellectual one.
constexpr std::string_view kLinesCLL[] = {
    "          LIMIT YOUR PHYSICAL ACTIVITY DURING THIS CRITICAL PERIOD OF",
    "          YOUR PHYSICAL CYCLE, AND TAKE A BREAK FROM YOUR WORK",
    "          WHENEVER YOU CAN.",
    "",
    "          YOUR INTELLECTUAL CYCLE IS ON ITS NEGATIVE SIDE, WHICH",
    "          ADVISES AGAINST MAKING MANY DECISIONS. DECIDE ONLY WHAT",
    "          MUST BE DECIDED TODAY.",
    "",
    "          AVOID STRESS WHEREVER YOU CAN, AND TAKE TIME TO RELAX IN",
    "          THE EVENING.",
};

// The intellectual C limits the advice in time: major decisions wait until that cycle has changed
// over. The high emotional cycle still comes with a call for restraint.
constexpr std::string_view kLinesLHC[] = {
    "          YOUR PHYSICAL CYCLE IS LOW, SO AVOID TASKS THAT MAKE HEAVY",
    "          DEMANDS ON YOUR BODY.",
    "",
    "          YOUR MIND IS RECHARGING TODAY. STAY AWAY FROM PAPERWORK AND",
    "          MAKE NO MAJOR DECISIONS UNTIL YOUR INTELLECTUAL CYCLE HAS",
    "          CHANGED OVER.",
    "",
    "          YOUR SENSITIVITY IS HIGH, BUT KEEP YOUR EMOTIONAL DESIRES",
    "          FIRMLY IN CHECK AND STAY WITH YOUR ROUTINE UNTIL THE DAY IS",
    "          OVER.",
};

// The text says the critical emotional point lasts this one day only, so it relies on the caller
// giving that C to single days.
constexpr std::string_view kLinesLCH[] = {
    "          YOUR MENTAL CAPABILITY IS HIGH TODAY. IT IS A FINE DAY FOR",
    "          READING AND STUDY, FOR CLEARING PAPERWORK AND FOR WORKING",
    "          WITH NUMBERS, AND YOU WILL HAVE AN ANSWER READY FOR MOST",
    "          QUESTIONS.",
    "",
    "          YOUR PHYSICAL CYCLE IS LOW, SO AVOID EXCESSIVE PHYSICAL",
    "          ACTIVITY AND DO NOT ASK YOUR BODY FOR MORE THAN IT CAN",
    "          GIVE.",
    "",
    "          YOUR EMOTIONS ARE AT A CRITICAL POINT, BUT ONLY FOR THIS",
    "          ONE DAY. BY TOMORROW YOUR FEELINGS WILL BE MUCH STEADIER",
    "          AGAIN.",
};

// The C state is called the centre line here, a further wording beside changing and recharging.
// The L gives the reduced stamina.
constexpr std::string_view kLinesLCC[] = {
    "          AN UNUSUAL DAY: YOUR EMOTIONAL AND INTELLECTUAL CYCLES ARE",
    "          BOTH ON THE CENTRE LINE AT ONCE, SOMETHING THAT HAPPENS",
    "          ONLY NOW AND THEN.",
    "",
    "          YOUR PHYSICAL CYCLE IS LOW AND YOUR STAMINA IS DOWN",
    "          ACCORDINGLY.",
    "",
    "          BE CAUTIOUS IN ALL YOU DO, AND LOOK AT THINGS TWICE BEFORE",
    "          YOU ACT ON THEM. REST AS MUCH AS THE DAY WILL ALLOW, AND GO",
    "          TO BED EARLY.",
};

// The first paragraph covers the two low cycles, through physical activity and hard thinking; the
// second deals with the C.
constexpr std::string_view kLinesLCL[] = {
    "          KEEP BOTH PHYSICAL ACTIVITY AND HARD THINKING TO A MINIMUM",
    "          TODAY, AND MAKE NO BIG DECISIONS UNTIL YOUR CYCLES HAVE",
    "          RISEN AGAIN.",
    "",
    "          YOUR FAMILY MAY PLAY A LARGER PART IN YOUR DAY THAN USUAL.",
    "          EVEN SO, AVOID EMOTIONAL INVOLVEMENT WHILE YOUR EMOTIONAL",
    "          CYCLE IS CRITICAL; LISTEN MORE THAN YOU SPEAK AND LET",
    "          FEELINGS SETTLE.",
    "",
    "          ADD NOTHING NEW TO YOUR LIFE TODAY.",
};

// All three states are spelled out in one sentence, with negative for both lows, which makes this
// text easy to check against its code.
constexpr std::string_view kLinesLLC[] = {
    "          KEEP TO YOUR ROUTINE, START NOTHING NEW AND TAKE CARE IN",
    "          ALL THAT YOU DO TODAY.",
    "",
    "          YOUR PHYSICAL AND EMOTIONAL CYCLES ARE NEGATIVE AND YOUR",
    "          INTELLECTUAL CYCLE IS CRITICAL.",
    "",
    "          MAKE AS FEW DECISIONS AS YOU CAN, AND KEEP ANY SECRETS TO",
    "          YOURSELF.",
};

// Three critical cycles have no separate T code, as three highs and three lows do, so this one
// entry covers every such day.
constexpr std::string_view kLinesCCC[] = {
    "          A MOST UNUSUAL DAY. ALL THREE OF YOUR CYCLES, PHYSICAL,",
    "          EMOTIONAL AND INTELLECTUAL, STAND ON THE CENTRE LINE",
    "          TOGETHER, AND ALL THREE ARE RECHARGING AT ONCE. SUCH A DAY",
    "          COMES VERY SELDOM.",
    "",
    "          THIS IS NO CAUSE FOR ALARM. FOREWARNED IS FOREARMED, AND",
    "          NOW YOU KNOW.",
    "",
    "          REST WHENEVER YOU CAN AND AVOID STRESS UNTIL THE DAY IS",
    "          OVER.",
};

// Like LHL and LLH, this has a single high cycle, and the advice leans on it: physical work first,
// with decisions avoided because of the lows.
constexpr std::string_view kLinesHLL[] = {
    "          YOU HAVE AN ABUNDANCE OF PHYSICAL ENERGY TODAY, AND IT MAY",
    "          LAST FOR SEVERAL DAYS. USE IT TO CATCH UP ON PHYSICAL WORK",
    "          THAT HAS BEEN WAITING, IN THE HOUSE, THE GARDEN OR THE",
    "          WORKSHOP, AND FIND TIME FOR EXERCISE AS WELL. YOUR BODY",
    "          WILL THANK YOU FOR IT.",
    "",
    "          AVOID MAKING DECISIONS AND STAY CLEAR OF MENTAL STRAIN",
    "          WHILE YOUR EMOTIONAL AND INTELLECTUAL CYCLES ARE LOW. KEEP",
    "          TO ROUTINE TASKS.",
};

// The text allows for the high emotional cycle lasting several days, as HLL does for the physical
// one, so it can suit a run of days.
constexpr std::string_view kLinesLHL[] = {
    "          YOUR EMOTIONAL ABILITY IS HIGH, AND IT MAY STAY HIGH FOR",
    "          SEVERAL DAYS. TALK THINGS OVER WITH PEOPLE AND GET",
    "          INVOLVED.",
    "",
    "          AVOID PHYSICAL STRAIN OF ANY KIND WHILE YOUR PHYSICAL CYCLE",
    "          IS LOW.",
    "",
    "          THINK TWICE BEFORE YOU MAKE A QUICK DECISION. OTHERS MAY",
    "          HAVE BETTER IDEAS THAN YOURS TODAY, SO HEAR THEM OUT BEFORE",
    "          YOU ACT.",
};

// Of the three single-high texts, only this one welcomes decisions, since here the high letter is
// the intellectual one.
constexpr std::string_view kLinesLLH[] = {
    "          A DAY TO STUDY, TO PLAN AND TO MEDITATE. YOUR MIND IS",
    "          SHARP, DECISIONS COME TO YOU EASILY AND YOUR JUDGEMENT",
    "          PREVAILS OVER YOUR MOODS. SET YOUR THOUGHTS IN ORDER, WRITE",
    "          DOWN YOUR PLANS AND WORK THROUGH THE PROBLEMS THAT HAVE",
    "          BEEN WAITING FOR A CLEAR HEAD.",
    "",
    "          YOUR PHYSICAL AND EMOTIONAL CYCLES ARE LOW, SO KEEP BOTH",
    "          KINDS OF ACTIVITY TO YOUR ROUTINE AND MAKE SURE YOU ARE",
    "          WELL RESTED.",
};

// Worded for a period of a few days to almost two weeks, unlike THJ. The lookup has no fallback
// between the two, so the caller's code alone decides which appears.
constexpr std::string_view kLinesHHH[] = {
    "          YOU ARE IN A TRIPLE HIGH JACKPOT PERIOD. ALL THREE OF YOUR",
    "          CYCLES ARE HIGH TOGETHER, AND WHEN THEY RUN IN STEP LIKE",
    "          THIS, SUCH A PERIOD CAN LAST FROM A FEW DAYS UP TO ALMOST",
    "          TWO WEEKS. THE LONGER THE CYCLES STAY IN STEP, THE LONGER",
    "          THE PERIOD WILL LAST, SO PLAN TO MAKE THE MOST OF EVERY DAY",
    "          OF IT WHILE YOU CAN.",
    "",
    "          EXPECT MORE LUCK THAN USUAL IN YOUR WORK AND IN YOUR SOCIAL",
    "          LIFE. PEOPLE RESPOND WELL TO YOU, AND EFFORTS THAT STALLED",
    "          BEFORE MAY NOW MOVE AHEAD WITH VERY LITTLE PUSHING FROM",
    "          YOU.",
    "",
    "          THIS IS A GOOD TIME FOR ANYTHING YOU CARE TO TAKE ON,",
    "          INCLUDING DECISIONS ABOUT MONEY, ABOUT LOVE OR ABOUT YOUR",
    "          CAREER. TRUST YOUR OWN JUDGEMENT AND ACT WHILE THE PERIOD",
    "          LASTS.",
};

// The period counterpart of TLJ, from a couple of days to two weeks. Both texts speak of a triple
// low, so tell them apart by code.
constexpr std::string_view kLinesLLL[] = {
    "          YOU ARE IN A RECHARGE PERIOD, AND YOUR METABOLISM IS LOWER",
    "          THAN USUAL. IT CAN LAST FROM A COUPLE OF DAYS UP TO TWO",
    "          WEEKS.",
    "",
    "          EAT CAREFULLY, EXERCISE WITH CAUTION AND AVOID STRESS",
    "          WHEREVER YOU CAN.",
    "",
    "          POSTPONE ALL MAJOR DECISIONS UNTIL THE TRIPLE LOW IS OVER.",
    "          WHAT LOOKS HARD NOW WILL LOOK EASIER ONCE YOUR CYCLES TURN",
    "          UPWARDS AGAIN, SO GIVE YOURSELF TIME AND DO NOT RUSH INTO",
    "          ANYTHING YOU MIGHT REGRET.",
};

// In the order the report compares the codes.
constexpr Reading kReadings[] = {
    {"THJ", kLinesTHJ}, {"TLJ", kLinesTLJ}, {"HHL", kLinesHHL}, {"HLH", kLinesHLH},
    {"LHH", kLinesLHH}, {"HHC", kLinesHHC}, {"HCH", kLinesHCH}, {"HCC", kLinesHCC},
    {"HCL", kLinesHCL}, {"HLC", kLinesHLC}, {"CHH", kLinesCHH}, {"CHC", kLinesCHC},
    {"CHL", kLinesCHL}, {"CCH", kLinesCCH}, {"CLH", kLinesCLH}, {"CCL", kLinesCCL},
    {"CLC", kLinesCLC}, {"CLL", kLinesCLL}, {"LHC", kLinesLHC}, {"LCH", kLinesLCH},
    {"LCC", kLinesLCC}, {"LCL", kLinesLCL}, {"LLC", kLinesLLC}, {"CCC", kLinesCCC},
    {"HLL", kLinesHLL}, {"LHL", kLinesLHL}, {"LLH", kLinesLLH}, {"HHH", kLinesHHH},
    {"LLL", kLinesLLL}};

}  // namespace

std::span<const Reading> all_readings() {
  // The span refers to the table itself and copies no entries; its 29 readings keep the order of
  // kReadings.
  return kReadings;
}

const Reading* find_reading(std::string_view code) {
  // Whole codes are compared, case included: "HHL" stops at the third entry, while "hhl" or "HH"
  // reaches the end. The codes all differ, so their order does not affect the result.
  const auto* found = std::find_if(std::begin(kReadings), std::end(kReadings),
                                   [code](const Reading& reading) { return reading.code == code; });
  // An unknown code gives a null pointer, so test the result before use; otherwise it points into
  // the table and must not be freed.
  return found == std::end(kReadings) ? nullptr : found;
}

}  // namespace kv
