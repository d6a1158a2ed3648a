/*
 * Runs the title screen as a state machine kept in the global TitleState: main menu, quest list,
 * profile list, name entry and leaving. Create picks name entry or the menu and starts the fades
 * and music. The button callbacks clear and rebuild the GUI and switch the state. Each tick,
 * Update reads one typed character, passes it to the phrase matcher, escape handling and name
 * entry, and advances the fades and a countdown whose end opens the quest, the credits or stops
 * the program. Draw paints the backdrop, the bouncing letters and the panels of the current state.
 * All this state lives in file-level globals, which Reset puts back to their starting values.
 */
#include "screens/title.h"

#include <cmath>
#include <memory>

#include "core/globals.h"
#include "core/logging.h"
#include "core/text_lines.h"
#include "data/audio_list.h"
#include "data/font_list.h"
#include "data/image_list.h"
#include "data/xml_node.h"
#include "level/particle.h"
#include "persist/profile.h"
#include "persist/profile_names.h"
#include "platform/services.h"
#include "screens/credits.h"
#include "screens/pointer_sparkles.h"
#include "screens/quest.h"
#include "ui/gui.h"
#include "ui/message_list.h"
#include "ui/options.h"
#include "ui/panels.h"

int TitleState = kTitleMainMenu;
// Set to 60 when leaving starts; Update subtracts dt, and the tick it reaches zero decides the
// next screen.
float TitleCountdown = 0;
Interpolation TitleFade = Interpolation::Create(0.0f);
Interpolation QuestPanelFade = Interpolation::Create(0.0f);
Interpolation TitleMusicFade = Interpolation::Create(0.0f);
std::shared_ptr<ClickButton> PlayButton;
std::shared_ptr<ClickButton> OptionsButton;
std::shared_ptr<ClickButton> QuitButton;
std::shared_ptr<TextButton> ChangeProfileButton;
std::shared_ptr<ClickButton> QuestMenuButton;
std::vector<TitleQuest> TitleQuests;
std::string ProfileNameInput;
std::vector<std::string> ProfileNames;
Callback DeferredCloseCallback;
// -1 while no phrase is being typed; otherwise the index into kPhrases, with CheatPosition the
// index of its last matched character.
int CheatIndex = -1;
int CheatPosition = 0;
std::string NameEntryNotice;
// 0 means no controller letter is pending; otherwise the character code shown after the name.
int NameEntryChoice = 0;

namespace {

const char kQuestListPath[] = "Data/quests.xml";
const char kVersion[] = "1.01";
const char* const kPhrases[] = {"lambkin", "fluff barnyards", "bold trots", "shear the flock",
                                "muddy paddock"};
// Must equal the number of entries in kPhrases; MatchPhrase reports a completed phrase as its
// index plus one.
constexpr int kPhraseCount = 5;

// The quest list is needed to go on; without it the game cannot be played.
void LoadQuestsOrEnd() {
  // LoadQuests returns 0 for a path FileTypeOf does not report as 1, an unparsable file or a quest
  // missing an attribute.
  if (Title::LoadQuests(kQuestListPath) == 0) {
    ShowMessageBox("Error: 'Data/quests.xml' invalid!", 1);
    Log("# File 'Data/quests.xml' not valid!");
    EndProgram();
  }
}

void FadeInControl(Interpolation& alpha, int ticks) {
  // Restarting from 0 makes a control fade in again each time a menu is rebuilt, whatever alpha it
  // had before.
  alpha.current = 0.0f;
  alpha.SetTargetIn(1.0f, ticks);
}

// Fading out to leave: the screen, its panels and the music go dark together.
void FadeOutToLeave() {
  FadeTintTo(0.0f, 50);
  TitleFade.SetTargetIn(0.0f, 50);
  // The countdown of 60 outlasts the 50-tick fades, so the screen and music are dark before Update
  // switches screens.
  TitleCountdown = 60;
  TitleMusicFade.SetTargetIn(0.0f, 50);
}

const char kNamePadHint[] = "Up/Down: letter  Right: next  Left: delete  Start: done";

// Returns nullptr for a missing attribute; the pointer refers into the node, so LoadQuests uses it
// only while root is alive.
const std::string* Attr(const xmlNode* node, const char* name) {
  const xmlAttribute* a = node->Attribute(name);
  return a ? &a->value : nullptr;
}

}  // namespace

std::vector<Letter> Title::StartLetters() {
  struct Row {
    int imageId, x, startY, yOffset;
  };
  // Each letter starts 40 pixels higher than the one before (-100, -140, ...), so the letters land
  // one after another; yOffset is added only when drawing.
  static const Row rows[] = {{4009, 100, -100, 0},  {4001, 176, -140, 10}, {4002, 252, -180, 6},
                             {4002, 312, -220, 10}, {4008, 376, -260, 60}, {4003, 442, -300, 20},
                             {4004, 492, -340, 8},  {4005, 552, -380, 16}, {4006, 636, -420, 70},
                             {4007, 696, -460, 16}};
  std::vector<Letter> letters;
  for (const Row& r : rows) {
    Letter l;
    l.imageId = r.imageId;
    l.x = r.x;
    l.y = static_cast<float>(r.startY);
    l.yOffset = r.yOffset;
    letters.push_back(l);
  }
  return letters;
}

void Title::UpdateLetters(std::vector<Letter>& letters, float dt) {
  for (Letter& l : letters) {
    if (!l.active) continue;
    // Gravity adds 0.2 per tick to the velocity before the position moves.
    l.velocity += dt * 0.2f;
    l.y += dt * l.velocity;
    if (l.y > kLetterGround) {
      // Only images 4009 and 4008 make the bounce sound; stopping it first restarts it if it is
      // still playing.
      if (l.imageId == 4009 || l.imageId == 4008) {
        AudioList::StopSound(kLetterBounceSound);
        AudioList::PlaySound(kLetterBounceSound, 0.0f, 1.0f);
      }
      // Each landing keeps three quarters of the bounce and reverses the velocity scaled by it.
      // From 1.0, the ninth landing drops it to about 0.075, under 0.1, and the letter stops being
      // updated.
      l.bounce *= 0.75f;
      l.velocity = -l.velocity * l.bounce;
      l.y = kLetterGround;
      if (l.bounce < 0.1f) l.active = 0;
    }
  }
}

int Title::MatchPhrase(int ch) {
  // 0 means no key this tick; it leaves any phrase in progress untouched.
  if (ch == 0) return 0;
  if (CheatIndex >= 0) {
    const char* phrase = kPhrases[CheatIndex];
    // The next expected character is at CheatPosition + 1. For "lambkin", after 'l' starts the
    // match, 'a' must follow, and typing the final 'n' returns 1.
    if (static_cast<unsigned char>(phrase[CheatPosition + 1]) == ch) {
      ++CheatPosition;
      if (phrase[CheatPosition + 1] == '\0') {
        const int done = CheatIndex + 1;
        CheatIndex = -1;
        CheatPosition = 0;
        return done;
      }
      return 0;
    }
  }
  // A character that breaks the match may begin another one.
  CheatIndex = -1;
  CheatPosition = 0;
  for (int i = 0; i < kPhraseCount; ++i) {
    if (static_cast<unsigned char>(kPhrases[i][0]) == ch) {
      CheatIndex = i;
      CheatPosition = 0;
      break;
    }
  }
  return 0;
}

void Title::Create() {
  auto screen = std::make_unique<Title>();
  screen->letters = StartLetters();
  // With no profile the quests are not loaded yet; ConfirmName loads them once the profile exists.
  if (NoProfileChosen) {
    TitleState = kTitleNameEntry;
  } else {
    LoadQuestsOrEnd();
    CreateMainMenu();
    TitleState = kTitleMainMenu;
  }
  QuestPanelFade = Interpolation::Create(0.0f);
  TitleFade = Interpolation::Create(0.0f);
  TitleFade.SetTargetIn(1.0f, 50);
  FadeTintTo(255.0f, 50);
  TitleMusicFade = Interpolation::Create(0.0f);
  TitleMusicFade.SetTargetIn(0.5f, 100);
  // The music starts at the fade's current value; Update raises it toward 0.5 through AdjustSound.
  AudioList::PlayMusic(kTitleMusic, 0.0f, static_cast<float>(TitleMusicFade.Value()));
  // The screen is handed over last, after its state and fades are set.
  CurrentScreen.Replace(std::move(screen));
}

int Title::LoadQuests(const std::string& path) {
  if (FileTypeOf(path) != 1) return 0;
  std::unique_ptr<xmlNode> root = xmlNode::Load(path);
  if (!root) return 0;
  // Quests from an earlier profile are dropped, since their percentages and availability depend on
  // the profile loaded.
  TitleQuests.clear();
  for (const auto& child : root->children) {
    const std::string* id = Attr(child.get(), "id");
    const std::string* name = Attr(child.get(), "name");
    const std::string* filename = Attr(child.get(), "filename");
    const std::string* image = Attr(child.get(), "image");
    const std::string* info = Attr(child.get(), "info");
    if (!id || !name || !filename || !image || !info) return 0;
    TitleQuest q;
    q.id = TextToInt(*id);
    q.name = *name;
    q.filename = *filename;
    q.image = TextToInt(*image);
    q.info = *info;
    if (const ProfileQuest* pq = Profile::FindQuest(q.id)) {
      // A zero total would divide by zero, so such quests keep their default percentage. Otherwise
      // it is truncated: 7 of 9 tokens gives 77.
      if (pq->totalTokens != 0) {
        q.percentComplete = TruncToInt(static_cast<double>(pq->tokens) / pq->totalTokens * 100.0);
      }
    }
    if (const std::string* secret = Attr(child.get(), "secret")) {
      q.secret = TextToInt(*secret);
      // Only quests with a secret attribute are checked against the profile; the others keep
      // TitleQuest's defaults for secret and available.
      q.available = Profile::OwnsSecret(q.secret) ? 1 : 0;
    }
    TitleQuests.push_back(std::move(q));
  }
  return 1;
}

void Title::CreateMainMenu() {
  // While a message is showing, building is put off: the message's own close callback is saved and
  // this function takes its place. When the message closes, the saved callback runs first and the
  // menu is built after it.
  if (MessageList::IsActive()) {
    DeferredCloseCallback = MessageOnClose;
    MessageOnClose = Title::CreateMainMenu;
    return;
  }
  if (DeferredCloseCallback) {
    Callback call = DeferredCloseCallback;
    DeferredCloseCallback = nullptr;
    call();
  }
  // Clearing removes the quest, profile or other buttons of the state being left.
  GUI::Clear();
  PlayButton = ClickButton::CreateWithCaption(280, 320, "Play", Title::ShowQuests);
  OptionsButton = ClickButton::CreateWithCaption(300, 400, "Options", Title::OpenOptions);
  QuitButton = ClickButton::CreateWithCaption(320, 480, "Quit", Title::QuitGame);
  ChangeProfileButton = TextButton::Create(622, 488, "Change Profile", Title::CreateProfileMenu);
  for (ButtonBase* b : {static_cast<ButtonBase*>(PlayButton.get()), static_cast<ButtonBase*>(OptionsButton.get()),
                        static_cast<ButtonBase*>(QuitButton.get()),
                        static_cast<ButtonBase*>(ChangeProfileButton.get())}) {
    b->tinted = 1;
    FadeInControl(b->alpha, 50);
  }
  GUI::Add(PlayButton);
  GUI::Add(OptionsButton);
  GUI::Add(QuitButton);
  GUI::Add(ChangeProfileButton);
}

void Title::ShowQuests() {
  TitleState = kTitleQuestList;
  QuestPanelFade.SetTargetIn(1.0f, 40);
  // The main buttons stay in the GUI but vanish within one tick.
  for (ClickButton* b : {PlayButton.get(), OptionsButton.get(), QuitButton.get()}) {
    if (b) b->alpha.SetTargetIn(0.0f, 1);
  }
  // The positions grow before each quest, so the first button is one step
  // below the starting point and "Menu" one step below the last.
  int qx = 324, qy = 220;
  for (TitleQuest& q : TitleQuests) {
    qx += 20;
    qy += 76;
    q.button = q.available ? ClickButton::Create(qx, qy, q.image + 16, Title::StartQuest)
                           : ClickButton::Create(qx, qy, 2024, Title::LockedQuestClicked);
    q.button->solidBlend = 1;
    FadeInControl(q.button->alpha, 40);
    q.button->tinted = 1;
    GUI::Add(q.button);
  }
  QuestMenuButton = ClickButton::CreateWithCaption(qx + 20, qy + 76, "Menu", Title::QuestsBack);
  FadeInControl(QuestMenuButton->alpha, 40);
  QuestMenuButton->tinted = 1;
  GUI::Add(QuestMenuButton);
}

void Title::StartQuest() {
  for (TitleQuest& q : TitleQuests) {
    // Every quest button shares this callback, so the quest is found by the button under the
    // pointer.
    if (q.button && q.button->IsPointerOver()) {
      Profile::SelectQuest(q.id);
      CurrentQuestName = q.name;
      CurrentQuestFile = q.filename;
      CurrentQuestImage = q.image;
      break;
    }
  }
  // TitleState stays at the quest list, so when the countdown ends Update creates the quest
  // screen.
  FadeOutToLeave();
}

void Title::LockedQuestClicked() {
  for (TitleQuest& q : TitleQuests) {
    if (q.button && q.button->IsPointerOver()) {
      q.button->enabled = 1;
      return;
    }
  }
}

void Title::QuestsBack() {
  // CreateMainMenu may be put off by an open message, but the state switches at once.
  CreateMainMenu();
  TitleState = kTitleMainMenu;
}

void Title::BackToMenu() {
  CreateMainMenu();
  TitleState = kTitleMainMenu;
}

void Title::OpenOptions() {
  for (ClickButton* b : {PlayButton.get(), OptionsButton.get(), QuitButton.get()}) {
    // Options receives CreateMainMenu as its callback, which rebuilds these buttons and fades them
    // in again.
    if (b) b->alpha.SetTargetIn(0.0f, 20);
  }
  Options::Open(Title::CreateMainMenu);
}

void Title::QuitGame() {
  // With endingRequested unset, the end of the countdown stops the program by clearing AppRunning.
  TitleState = kTitleLeaving;
  FadeOutToLeave();
}

void Title::CreateProfileMenu() {
  GUI::Clear();
  TitleState = kTitleProfileList;
  ProfileNameInput.clear();
  NameEntryNotice.clear();
  NameEntryChoice = 0;
  ProfileNames.clear();
  if (FolderListing* listing = OpenFolderListing(GameFolder + "/Profiles")) {
    // Listing stops at the first empty entry name.
    for (std::string entry = NextFolderEntry(listing); !entry.empty();
         entry = NextFolderEntry(listing)) {
      // Only files the game would load under that name count as profiles.
      std::string name = ProfileNameOfFile(entry);
      if (!name.empty()) ProfileNames.push_back(name);
    }
    CloseFolderListing(listing);
  }
  for (size_t k = 0; k < ProfileNames.size(); ++k) {
    // Rows are 28 pixels apart from y 196, the same spacing ChooseProfile uses to work out the row
    // from the pointer.
    auto b = TextButton::Create(224, 196 + 28 * static_cast<int>(k), ProfileNames[k],
                                Title::ChooseProfile);
    b->tinted = 1;
    GUI::Add(b);
  }
  auto newButton = Button::CreateWithCaption(316, 396, "New", Title::NewProfile);
  newButton->tinted = 1;
  // New is disabled once kMaxProfilesForNew names are listed.
  if (ProfileNames.size() >= static_cast<size_t>(kMaxProfilesForNew)) newButton->enabled = 0;
  auto back = Button::CreateWithCaption(484, 396, "Back", Title::BackToMenu);
  back->tinted = 1;
  GUI::Add(newButton);
  GUI::Add(back);
}

// The row under the pointer decides, not the text button that reported the
// click: row k covers y from 196 + 28k to 223 + 28k.
void Title::ChooseProfile() {
  if (ProfileNames.empty()) return;
  // PointerY 250 gives (250 - 196) / 28 = 1, the second name. Division truncates toward zero, and
  // the clamps below keep k within the list.
  int k = (PointerY - 196) / 28;
  if (k > static_cast<int>(ProfileNames.size()) - 1) k = static_cast<int>(ProfileNames.size()) - 1;
  if (k < 0) k = 0;
  Profile::LoadProfile(ProfileNames[k]);
  // Quests are reloaded because completion and secrets come from the newly loaded profile.
  LoadQuestsOrEnd();
  CreateMainMenu();
  TitleState = kTitleMainMenu;
}

void Title::NewProfile() {
  GUI::Clear();
  TitleState = kTitleNameEntry;
  NameEntryNotice.clear();
  NameEntryChoice = 0;
}

void Title::Suspend() { AudioList::PauseSound(kTitleMusic); }
void Title::Resume() { AudioList::ResumeSound(kTitleMusic); }

void Title::HandlePhrase(int phrase) {
  switch (phrase) {
    case 1:
      // The ending request makes the countdown's end open the credits instead of stopping the
      // program.
      endingRequested = 1;
      TitleState = kTitleLeaving;
      FadeOutToLeave();
      break;
    case 2:
      for (int& s : Profile::Secrets) s = 1;
      for (TitleQuest& q : TitleQuests) {
        // Only quests with a secret number of at most 32 are unlocked this way; the others stay
        // locked.
        if (!q.available && q.secret <= 32) q.available = 1;
      }
      AudioList::PlaySound(kSecretSound, 0.0f, 1.0f);
      break;
    case 3:
      // 9 is the level at which the statistics bar on the quest map is full, as it divides by 9.
      Profile::SpeedLevel = 9;
      AudioList::PlaySound(kSecretSound, 0.0f, 1.0f);
      break;
    case 4:
      Profile::RangeLevel = 9;
      AudioList::PlaySound(kSecretSound, 0.0f, 1.0f);
      break;
    case 5:
      Profile::SpendableTokens += 50;
      // The total is raised too, which counts toward the last-stage tokens panel.
      Profile::TotalTokens += 50;
      AudioList::PlaySound(kSecretSound, 0.0f, 1.0f);
      break;
    default:
      break;
  }
}

void Title::HandleEscape() {
  if (!IsEscapeDown()) {
    escapeLatch = 0;
    return;
  }
  // The latch makes escape act once per press: it is cleared only when the key is up.
  if (escapeLatch) return;
  escapeLatch = 1;
  // The quest list is checked first, then the open options, then name entry with a loaded profile.
  // Anything else quits, including name entry with no profile yet.
  if (TitleState == kTitleQuestList) {
    QuestsBack();
  } else if (Options::IsOpen()) {
    Options::Close();
  } else if (TitleState == kTitleNameEntry && !Profile::ProfileName.empty()) {
    BackToMenu();
  } else {
    QuitGame();
  }
}

namespace {

// Takes one typed character into the name while it is shorter than 48 and
// would still be a name the game can keep; otherwise the player is told why not.
void TypeIntoName(int ch) {
  if (static_cast<int>(ProfileNameInput.size()) >= kMaxNameInput) return;
  const std::string longer = ProfileNameInput + static_cast<char>(ch);
  // The name is checked as it would be with the new character, so a character that makes it
  // unsavable is refused and the notice says why.
  const std::string problem = ProfileNameProblem(longer);
  if (!problem.empty()) {
    NameEntryNotice = "Not taken: a name that " + problem + " cannot be saved.";
    return;
  }
  ProfileNameInput = longer;
  NameEntryNotice.clear();
}

// The controller's letter, when there is one, goes into the name as a typed
// one would; false when it is refused, and then it stays to be changed.
bool TakeNameChoice() {
  if (NameEntryChoice == 0) return true;
  const size_t before = ProfileNameInput.size();
  TypeIntoName(NameEntryChoice);
  // An unchanged length means TypeIntoName refused the letter, because the name was full or the
  // letter made it invalid.
  if (ProfileNameInput.size() == before) return false;
  NameEntryChoice = 0;
  return true;
}

// The last character shown goes: the controller's letter, else the name's last.
void DeleteFromName() {
  if (NameEntryChoice != 0) {
    NameEntryChoice = 0;
  } else if (!ProfileNameInput.empty()) {
    ProfileNameInput.pop_back();
  }
  NameEntryNotice.clear();
}

// Makes the profile of the name as shown, unless the name cannot be kept or
// another player has it already.
void ConfirmName() {
  // A pending controller letter is taken first; if it is refused, confirming stops there.
  if (!TakeNameChoice()) return;
  if (ProfileNameInput.empty()) return;
  const std::string problem = ProfileNameProblem(ProfileNameInput);
  if (!problem.empty()) {
    NameEntryNotice = "This name cannot be used: it " + problem + ".";
    return;
  }
  // A new profile of an existing name would replace that player's progress.
  if (FileTypeOf(Profile::FilePath(ProfileNameInput)) != 0) {
    NameEntryNotice = "There is a profile of that name already.";
    return;
  }
  // The profile is created and saved before the quests load, so their progress comes from the new
  // profile.
  Profile::ResetProfile(ProfileNameInput);
  Profile::SaveProfile();
  LoadQuestsOrEnd();
  Title::CreateMainMenu();
  TitleState = kTitleMainMenu;
  NameEntryNotice.clear();
}

}  // namespace

// Enter makes the profile; Backspace drops a character; any other character
// is taken after the controller's letter, if that one is taken.
void Title::HandleNameEntry(int ch) {
  // Both 13 and 10 count as Enter, and 8 as Backspace.
  if (ch == 13 || ch == 10) {
    ConfirmName();
  } else if (ch == 8) {
    DeleteFromName();
  } else if (TakeNameChoice()) {
    TypeIntoName(ch);
  }
}

// Up and down step the letter being chosen, which starts at "A" for a name's
// first letter and at "a" after it (names mostly go on in small letters).
void Title::HandleNamePad(int action) {
  switch (action) {
    case kNamePadUp:
    case kNamePadDown:
      if (NameEntryChoice == 0) {
        // No new letter starts once the name is full.
        if (static_cast<int>(ProfileNameInput.size()) >= kMaxNameInput) return;
        NameEntryChoice = ProfileNameInput.empty() ? 'A' : 'a';
      } else {
        // StepNameLetter's result is stored through unsigned char, so a character above 127 does
        // not turn into a negative code. 0 stays reserved for no letter.
        NameEntryChoice = static_cast<unsigned char>(
            StepNameLetter(static_cast<char>(NameEntryChoice), action == kNamePadUp ? 1 : -1));
      }
      NameEntryNotice.clear();
      break;
    case kNamePadRight:
      TakeNameChoice();
      break;
    case kNamePadLeft:
      DeleteFromName();
      break;
    case kNamePadStart:
      ConfirmName();
      break;
    default:
      break;
  }
}

void Title::Update(float dt) {
  if (AppActive != 1) return;
  // One character is read per tick and shared, so characters typed into a name also feed the
  // phrase matcher.
  const int ch = NextTypedChar();
  if (int phrase = MatchPhrase(ch)) HandlePhrase(phrase);
  HandleEscape();
  UpdateLetters(letters, dt);

  if (TitleCountdown > 0) {
    TitleCountdown -= dt;
    if (TitleCountdown <= 0) {
      // When the countdown ends the music is stopped, and only the leaving and quest-list states
      // change screens. Returning skips the rest of the tick.
      AudioList::StopSound(kTitleMusic);
      if (TitleState == kTitleLeaving) {
        if (endingRequested) {
          Credits::Create();
        } else {
          AppRunning = 0;
        }
      } else if (TitleState == kTitleQuestList) {
        Quest::Create();
      }
      return;
    }
  }

  if (TitleState == kTitleQuestList) {
    for (TitleQuest& q : TitleQuests) {
      if (q.button && q.button->IsPointerOver()) {
        // Info panels fade in over 20 ticks while hovered and out over 10 otherwise.
        q.infoAlpha.SetTargetIn(1.0f, 20);
      } else {
        q.infoAlpha.SetTargetIn(0.0f, 10);
      }
      q.infoAlpha.Update(dt);
    }
  }
  TitleFade.Update(dt);
  QuestPanelFade.Update(dt);
  TitleMusicFade.Update(dt);
  // The music volume follows the fade every tick, which is how Create's fade-in and
  // FadeOutToLeave's fade-out are heard.
  AudioList::AdjustSound(kTitleMusic, static_cast<float>(TitleMusicFade.Value()), 0.0f);

  GUI::UpdateAll(dt);
  ParticleList::UpdateAll(dt);
  // While Options is open it takes the update and messages wait.
  if (Options::IsOpen()) {
    Options::Update(dt);
  } else {
    MessageList::Update(dt);
  }
  AddPointerSparkles(&sparkleTimer, dt);
  if (TitleState == kTitleNameEntry) {
    if (ch != 0) HandleNameEntry(ch);
    for (int action : namePad.Poll(dt)) {
      // The state is checked again for each action, because Start can confirm the name and leave
      // name entry partway through the list.
      if (TitleState == kTitleNameEntry) HandleNamePad(action);
    }
  } else {
    // Outside name entry the pad state is reset, so nothing held there carries into a later name
    // entry.
    namePad.Reset();
  }
  // The name entry has the stick and the d-pad: the pointer stays put.
  PadDirectionsTaken = TitleState == kTitleNameEntry ? 1 : 0;
}

void Title::DrawQuestList() const {
  const std::string heading = "Please select a quest!";
  FontList::UseFont(7);
  SetDrawScale(1.0f, 1.0f);
  const int w = TextWidthOf(heading), h = TextHeightOf(heading);
  // The box is the heading's size plus 48, and the text sits 24 inside it, at (204, 88).
  DrawFramedBox(180, 64, w + 48, h + 48, 0.75f, 1);
  SetDrawColour(0, 0, 0);
  SetDrawAlpha(1.0f);
  FontList::UseFont(7);
  DrawTextAt(heading, 204.0f, 88.0f);
  for (const TitleQuest& q : TitleQuests) {
    if (!q.button) continue;
    const int bx = q.button->x, by = q.button->y;
    DrawPanelAt("", IntToText(q.percentComplete) + "% complete", 1.0f, bx - 212, by - 24, 0, 1);
    float f = q.percentComplete / 100.0f;
    // Progress between 0 and 15 percent is drawn as 15 so it stays visible: 5 percent fills 16
    // pixels (0.15 * 110) instead of 5.
    if (f > 0.0f && f < 0.15f) f = 0.15f;
    SetBlendMode(kBlendAlpha);
    SetDrawAlpha(1.0f);
    // Pass 0 draws the four images black at 1.1 scale as an outline. Pass 1 draws them tinted at
    // normal size, clipped to the completed part of 110 pixels from bx - 186.
    for (int pass = 0; pass < 2; ++pass) {
      if (pass == 0) {
        SetDrawColour(0, 0, 0);
        SetDrawScale(1.1f, 1.1f);
      } else {
        ApplyTint(1.0);
        SetDrawScale(1.0f, 1.0f);
        SetViewportRect(bx - 186, by + 16, TruncToInt(f * 110.0f), 32);
      }
      for (int i = 0; i < 4; ++i) ImageList::DrawImage(3056 + i, bx - 170 + 32 * i, by + 32);
    }
    // The viewport set in pass 1 is undone before the info panels are drawn.
    SetViewportRect(0, 0, ScreenWidth, ScreenHeight);
    SetDrawScale(1.0f, 1.0f);
    if (q.infoAlpha.Value() > 0.01) {
      const float a = static_cast<float>(q.infoAlpha.Value());
      if (q.available) {
        DrawPanelAt(q.name, q.info, a, 476, 182, 0, 1);
      } else {
        // A locked quest shows a short notice to the right of its button instead of its name and
        // info.
        DrawPanelAt("", "Quest is locked", a, bx + 200, by - 24, 0, 1);
      }
    }
  }
}

// The name as shown: with the controller's letter, set in a light box over a
// bar in place of the blinking cursor; once the controller is used,
// a hint line in the small font under the name.
void Title::DrawNameEntry() const {
  const std::string title = "Please enter your name:";
  std::string shown = ProfileNameInput;
  if (NameEntryChoice != 0) shown += static_cast<char>(NameEntryChoice);
  std::string text = shown;
  // An empty or one-character name is padded with blanks so the panel keeps a usable width.
  if (text.empty()) {
    text = "     ";
  } else if (text.size() == 1) {
    text += " ";
  }
  // The hint line appears once the controller has been used; the "| " adds the empty line it is
  // drawn over.
  const bool hint = namePad.Used() != 0;
  int hintWidth = 0;
  if (hint) {
    text += "| ";
    FontList::UseFont(kSmallBodyFont);
    hintWidth = TextWidthOf(kNamePadHint);
  }
  const float alpha = static_cast<float>(TitleFade.Value() * 0.8);
  // The panel is made at least as wide as the hint plus a margin on each side.
  const int minWidth = hint ? hintWidth + 2 * kPanelMargin : 0;
  DrawPanelAt(title, text, alpha, 0, 0, minWidth, 1);
  int pw = PanelWidth(title, text);
  if (pw < minWidth) pw = minWidth;
  const int ph = PanelHeight(title, text);
  // The name's left edge and nameTop are worked out from the panel's width and height as if it is
  // centred on screen, so they must match how DrawPanelAt places it.
  const int left = (ScreenWidth - pw) / 2 + kPanelMargin;
  FontList::UseFont(kLargeBodyFont);
  const int nameWidth = TextWidthOf(ProfileNameInput);
  const int shownWidth = TextWidthOf(shown);
  const int lineHeight = TallestTextLine(text);
  FontList::UseFont(kLargeTitleFont);
  const int titleHeight = TextHeightOf(title);
  // The name line starts one and a half title heights below the panel's top margin.
  const int nameTop = TruncToInt(titleHeight * 1.5 + (ScreenHeight - ph) / 2 + kPanelMargin);
  SetDrawColour(0, 0, 0);
  SetDrawAlpha(alpha);
  SetBlendMode(kBlendAlpha);
  SetDrawScale(1.0f, 1.0f);
  if (NameEntryChoice != 0) {
    // The box starts 2 pixels before the pending letter and is 4 wider than it, so it overlaps the
    // letter by 2 pixels each side.
    const float x = static_cast<float>(left + nameWidth - 2);
    const float w = static_cast<float>(shownWidth - nameWidth + 4);
    SetDrawColour(255, 255, 255);
    SetDrawAlpha(alpha * 0.45f);
    DrawRectAt(x, static_cast<float>(nameTop + 2), w, static_cast<float>(lineHeight - 2));
    SetDrawColour(0, 0, 0);
    SetDrawAlpha(alpha);
    DrawRectAt(x, static_cast<float>(nameTop + lineHeight), w, 3.0f);
    // The letter again, over its box.
    FontList::UseFont(kLargeBodyFont);
    DrawTextAt(std::string(1, static_cast<char>(NameEntryChoice)),
               static_cast<float>(left + nameWidth), static_cast<float>(nameTop));
  } else if (std::fmod(ActiveTime, 64.0f) >= 32.0f) {
    DrawRectAt(static_cast<float>(left + nameWidth), static_cast<float>(nameTop + 6), 2.0f, 20.0f);
  }
  if (hint) {
    FontList::UseFont(kSmallBodyFont);
    SetDrawColour(0, 0, 0);
    SetDrawAlpha(alpha);
    // The hint is centred vertically in the line below the name.
    const int hintTop = nameTop + lineHeight + (lineHeight - TextHeightOf(kNamePadHint)) / 2;
    DrawTextAt(kNamePadHint, static_cast<float>((ScreenWidth - hintWidth) / 2),
               static_cast<float>(hintTop));
  }
  if (!NameEntryNotice.empty()) {
    FontList::UseFont(kSmallBodyFont);
    const int w = TextWidthOf(NameEntryNotice);
    // The notice panel sits 8 pixels under the name panel, centred with 48 extra width.
    DrawSmallPanelAt("", NameEntryNotice, alpha, (ScreenWidth - w - 48) / 2,
                     (ScreenHeight + ph) / 2 + 8, 0, 1);
  }
}

void Title::Draw() {
  if (AppActive != 1) return;
  // In the quest list the backdrop darkens as QuestPanelFade rises, down to half brightness at 1.
  ApplyTint(TitleState == kTitleQuestList ? 1.0 - QuestPanelFade.Value() / 2 : 1.0);
  SetBlendMode(kBlendSolid);
  SetDrawScale(1.0f, 1.0f);
  ImageList::DrawImage(kTitleBackdropImage, ScreenWidth / 2, ScreenHeight / 2);

  const float panelAlpha = static_cast<float>(TitleFade.Value() * 0.8);
  const std::string mark(1, kCentreMark);
  // During name entry there is no profile name to welcome, so a shorter panel sits lower.
  if (TitleState == kTitleNameEntry) {
    DrawSmallPanelAt("", mark + "Quillmoor|" + mark + "Fleecewick v" + kVersion, panelAlpha, 604,
                     508, 192, 1);
  } else {
    DrawSmallPanelAt("",
                     "Welcome, " + Profile::ProfileName + "|||" + mark + "Quillmoor|" + mark +
                         "Fleecewick v" + kVersion,
                     panelAlpha, 604, 444, 192, 1);
  }

  ApplyTint(1.0);
  SetBlendMode(kBlendAlpha);
  SetDrawScale(1.0f, 1.0f);
  // The letters fade out as the quest panel fades in.
  SetDrawAlpha(TitleState == kTitleQuestList ? static_cast<float>(1.0 - QuestPanelFade.Value())
                                             : 1.0f);
  for (const Letter& l : letters) {
    ImageList::DrawImage(l.imageId, l.x, TruncToInt(l.y + l.yOffset));
  }

  if (TitleState == kTitleQuestList) DrawQuestList();
  if (TitleState == kTitleNameEntry) DrawNameEntry();
  if (TitleState == kTitleProfileList) {
    // The empty lines reserve space for the profile buttons drawn by the GUI.
    DrawPanelAt("Available profiles:", "|||||||||", panelAlpha, 200, 128, 400, 1);
  }

  if (Options::IsOpen()) {
    Options::Draw();
  } else {
    MessageList::Draw();
  }
  GUI::DrawAll();

  // Particles and the pointer are not drawn while a key capture is requested.
  if (KeyCaptureRequested == 0) {
    ParticleList::DrawAll();
    SetDrawColour(255, 255, 255);
    SetBlendMode(kBlendAlpha);
    SetDrawAlpha(1.0f);
    SetDrawScale(1.0f, 1.0f);
    ImageList::DrawImage(kPointerImage, PointerX + 6, PointerY + 6);
  }
}

void Title::Reset() {
  TitleState = kTitleMainMenu;
  TitleCountdown = 0;
  // Every global this file shares is put back to its starting value, buttons released and lists
  // emptied.
  TitleFade = QuestPanelFade = TitleMusicFade = Interpolation::Create(0.0f);
  PlayButton = OptionsButton = QuitButton = QuestMenuButton = nullptr;
  ChangeProfileButton = nullptr;
  TitleQuests.clear();
  ProfileNameInput.clear();
  ProfileNames.clear();
  DeferredCloseCallback = nullptr;
  CheatIndex = -1;
  CheatPosition = 0;
  NameEntryNotice.clear();
  NameEntryChoice = 0;
  PadDirectionsTaken = 0;
}
