// Every field name a script may use stays registered with its type: the protocol adds names,
// never renames them. The table is what the controllers registered when their fields moved to
// one list per class; a name added since needs no line here.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "engine/automation/registry.h"
#include "engine/engine.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/Control_Boxing.h"
#include "game/gym/Control_Lifting.h"
#include "game/gym/Control_Running.h"
#include "game/gym/Control_Swat.h"
#include "game/gym/EventAnimation.h"
#include "game/gym/Sound_Enemy.h"
#include "game/gym/Sound_Manager.h"
#include "game/localization/LanguageManager.h"
#include "game/services/AdManager.h"
#include "game/services/Advertisements.h"
#include "game/services/AudioAds.h"
#include "game/services/FireBaseManager.h"
#include "game/services/InGameAdBoard.h"
#include "game/services/LoadingManager.h"
#include "game/services/MasterLib.h"
#include "game/services/NotiManager.h"
#include "game/services/RateController.h"
#include "game/services/Vondra3rdLib.h"
#include "game/services/dialog_setting.h"
#include "game/services/init.h"
#include "game/shop/Control_no_ads.h"
#include "game/startup/Lobby.h"
#include "game/state/common_automation.h"
#include "game/widgets/ControlSkyBox.h"
#include "game/widgets/DrawLineToPosition.h"
#include "platform/ads/ads_automation.h"
#include "platform/analytics/analytics_automation.h"
#include "platform/remote_config/remote_automation.h"

namespace {

// "name  type" per line, the type as `list fields` shows it.
constexpr const char* kRegistered = R"(
AdManager.AdOpenRetryAttemp                             array of int
AdManager._BannerAdUnitID                               string
AdManager._InterstitialAdUnitID                         string
AdManager._MaxSdkKey                                    string
AdManager._MrecAdUnitID                                 string
AdManager._NativeAdID                                   array of string
AdManager._OpenAdUnitIDs                                array of string
AdManager._RewardedAdUnitID                             string
AdManager._adOpenClickCallback                          bool (read-only)
AdManager._bannerClickCallback                          bool (read-only)
AdManager._bannerPosition                               int (enum)
AdManager._callbackInter                                bool (read-only)
AdManager._callbackOpenAD                               bool (read-only)
AdManager._callbackReward                               bool (read-only)
AdManager._interClickCallback                           bool (read-only)
AdManager._isBannerAutoShow                             bool
AdManager._isBannerCurrentlyAllow                       bool
AdManager._isBannerInitDone                             bool
AdManager._isMrecCurrentlyAllow                         bool
AdManager._isMrecInitDone                               bool
AdManager._isOffAdsOpen                                 bool
AdManager._isOffAdsResume                               bool
AdManager._isOffBanner                                  bool
AdManager._isOffInter                                   bool
AdManager._isOffMrec                                    bool
AdManager._isOffReward                                  bool
AdManager._isSDKMaxInitDone                             bool
AdManager._mRecClickCallback                            bool (read-only)
AdManager._paid_ad_revenue                              string
AdManager._popUpNoAd                                    string (read-only)
AdManager._rewardClickCallback                          bool (read-only)
AdManager.bannerRetryAttempt                            int
AdManager.canShowAOA                                    bool
AdManager.countTimeMrec                                 float
AdManager.interstitialRetryAttempt                      int
AdManager.isShowingAd                                   bool
AdManager.isShowingInter                                bool
AdManager.istartCappingMrec                             bool
AdManager.lastReport                                    string (read-only)
AdManager.mrecRetryAttempt                              int
AdManager.rewardShowId                                  int64
AdManager.rewardedRetryAttempt                          int
AdManager.useMaxSdk                                     bool
Ads.fill                                                double
Ads.interstitial_duration                               double
Ads.load_delay                                          double
Ads.reachable                                           bool
Ads.rewarded                                            string
Ads.rewarded_duration                                   double
Ads.showing                                             string (read-only)
Advertisements.APPOPEN_TIMEOUT                          double (read-only)
Advertisements.TYPE_AUDIO_ADS                           int
Advertisements.TYPE_AUDIO_ADS_20_DAME                   int
Advertisements.TYPE_AUDIO_ADS_20_EXP                    int
Advertisements.TYPE_GOTO_CHAMPION                       int (read-only)
Advertisements.TYPE_ITEM_FROZEN_CHAMPION                int (read-only)
Advertisements.TYPE_ITEM_SPEED_CHAMPION                 int (read-only)
Advertisements.TYPE_ITEM_STRENGTH_CHAMPION              int (read-only)
Advertisements.TYPE_REWARD                              int
Advertisements.TYPE_REWARD_AUTO_CLICK                   int (read-only)
Advertisements.TYPE_REWARD_CLAMX2_BASEBALL              int (read-only)
Advertisements.TYPE_REWARD_CLAMX2_BASEBALL_STRENGTH     int (read-only)
Advertisements.TYPE_REWARD_DAME_WHEN_FIGHT              int (read-only)
Advertisements.TYPE_REWARD_DANCE                        int (read-only)
Advertisements.TYPE_REWARD_EATFOOD                      int (read-only)
Advertisements.TYPE_REWARD_GOTO_BAR                     int (read-only)
Advertisements.TYPE_REWARD_GOTO_BASEBALL                int (read-only)
Advertisements.TYPE_REWARD_GOTO_CINEMA                  int (read-only)
Advertisements.TYPE_REWARD_GOTO_COFFEE                  int (read-only)
Advertisements.TYPE_REWARD_GOTO_SWIM                    int (read-only)
Advertisements.TYPE_REWARD_GOTO_SWIM_CHALLENGE_NOW      int (read-only)
Advertisements.TYPE_REWARD_GOTO_TALK                    int (read-only)
Advertisements.TYPE_REWARD_HEAL_WHEN_FIGHT              int (read-only)
Advertisements.TYPE_REWARD_HUG                          int (read-only)
Advertisements.TYPE_REWARD_ITEM_SUPPORT                 int (read-only)
Advertisements.TYPE_REWARD_MISSON_BUY_WEAPON            int (read-only)
Advertisements.TYPE_REWARD_MISSON_EAT_FOOD              int (read-only)
Advertisements.TYPE_REWARD_MISSON_GOTO_WC               int (read-only)
Advertisements.TYPE_REWARD_MISSON_INCOME                int (read-only)
Advertisements.TYPE_REWARD_MISSON_LEVEL_CHARACTOR       int (read-only)
Advertisements.TYPE_REWARD_MISSON_TOTALCOIN             int (read-only)
Advertisements.TYPE_REWARD_MORECOIN                     int (read-only)
Advertisements.TYPE_REWARD_MORECOIN_MINIGAME            int (read-only)
Advertisements.TYPE_REWARD_MOREMUSCLE                   int (read-only)
Advertisements.TYPE_REWARD_MORETURNSLAP                 int (read-only)
Advertisements.TYPE_REWARD_MORE_TURN_FIGHT              int (read-only)
Advertisements.TYPE_REWARD_OFFLINE_INCOME               int (read-only)
Advertisements.TYPE_REWARD_OPEN_HAT                     int (read-only)
Advertisements.TYPE_REWARD_PLAYAGAIN_BASEBALL_X2_POINT  int (read-only)
Advertisements.TYPE_REWARD_PLAY_MINIGAME                int (read-only)
Advertisements.TYPE_REWARD_SPEED_SWIM                   int (read-only)
Advertisements.TYPE_REWARD_TRYAGAIN_SPEED               int (read-only)
Advertisements.TYPE_REWARD_UPDATE_FREE_ITEM             int (read-only)
Advertisements.TYPE_REWARD_USE_SKATE                    int (read-only)
Advertisements.TYPE_REWARD_X2_COIN_WIN                  int (read-only)
Advertisements.TYPE_REWARD_X2_POINT_BASEBALL_NOW        int (read-only)
Advertisements.TYPE_REWARD_X2_POINT_HAMMERSTICK         int (read-only)
Advertisements.TYPE_REWARD_X2_WIN_OLYMPIC               int (read-only)
Advertisements.TYPE_REWARD_X3_TUTORIAL                  int (read-only)
Advertisements.TYPE_THREE_PERSON_TRAINNING              int (read-only)
Advertisements.TYPE_TRAVEL_MAP                          int (read-only)
Advertisements.TYPE_X3_COIN_WIN_CHAMPION                int (read-only)
Advertisements.adUnitAppOpen                            string
Advertisements.adUnitBannerAdaptive                     string
Advertisements.adUnitBannerCollapsive                   string
Advertisements.appOpenAd                                bool (read-only)
Advertisements.appOpenExpireTime                        double
Advertisements.appOpenStatus                            string
Advertisements.audioAdBusy                              bool (read-only)
Advertisements.audioMobPlugin                           bool (read-only)
Advertisements.bannerExpanded                           bool (read-only)
Advertisements.bannerRetryAttempt                       int
Advertisements.bannerShowing                            bool
Advertisements.bannerView                               bool (read-only)
Advertisements.canShowAdaptive                          bool
Advertisements.canShowBannerFirst                       bool
Advertisements.canShowCollap                            bool
Advertisements.can_show_inter                           bool
Advertisements.canshowAudioMobAds                       bool
Advertisements.canshowAudioMobAdsReward                 bool
Advertisements.checkCappingAudio                        int
Advertisements.config_time_countdown_show_inter         int
Advertisements.countTimeAudioMob                        float
Advertisements.countTimeAudioMobReward                  float
Advertisements.count_adaptive                           float
Advertisements.count_app_open                           float
Advertisements.count_collap                             float
Advertisements.count_time_countdown_inter               float
Advertisements.count_time_play_3minute                  float
Advertisements.count_time_show_banner_fisrt             float
Advertisements.cur_param_done                           int
Advertisements.data.number_can_coin_each_open           int (read-only)
Advertisements.data.number_can_muscle_each_open         int (read-only)
Advertisements.data.rank_exp_player                     string (read-only)
Advertisements.data.rate_attack_boss                    float (read-only)
Advertisements.data.rate_gold_require                   string (read-only)
Advertisements.data.rate_hp_boss                        float (read-only)
Advertisements.data.ratio_hp_recovery                   float (read-only)
Advertisements.data.ratio_x_coin                        int (read-only)
Advertisements.data.ratio_x_muscle                      int (read-only)
Advertisements.data.value_increase_item                 float (read-only)
Advertisements.interstitialInFlight                     bool (read-only)
Advertisements.interstitialsClosed                      int (read-only)
Advertisements.isTypeBanner                             bool
Advertisements.is_fisrt_show_app_open                   bool
Advertisements.is_holliday                              bool
Advertisements.is_init_lib                              bool
Advertisements.is_offBanner                             bool
Advertisements.is_offInter                              bool
Advertisements.is_offMrec                               bool
Advertisements.is_test                                  bool
Advertisements.playingAudioAds                          bool
Advertisements.registeredRewards                        array of int (read-only)
Advertisements.remoteKeys                               array of string (read-only)
Advertisements.rewardPending                            bool (read-only)
Advertisements.rewardsGranted                           int (read-only)
Advertisements.startCountAudioMob                       bool
Advertisements.startCountAudioMobReward                 bool
Advertisements.start_count_time_3minute                 bool
Advertisements.start_countdown_adaptive                 bool
Advertisements.start_countdown_app_open                 bool
Advertisements.start_countdown_banner_first             bool
Advertisements.start_countdown_collap                   bool
Advertisements.start_countdown_show_inter               bool
Advertisements.total_param_remote                       int
Analytics.acked                                         int64 (read-only)
Analytics.dropped                                       int64 (read-only)
Analytics.pending                                       int64 (read-only)
Analytics.queued                                        int64 (read-only)
Analytics.recorded                                      int64 (read-only)
Analytics.uploadFailures                                int64 (read-only)
AudioAds.canShowAudioAds                                bool
AudioAds.countAudio                                     float
AudioAds.iconsShown                                     int (read-only)
AudioAds.initialized                                    bool (read-only)
AudioAds.isInitializationInProgress                     bool
AudioAds.startCountCapping                              bool
CanvasManager.config_time                               float
CanvasManager.config_time_skate                         float
CanvasManager.countTimeHideSkate                        float
CanvasManager.countTimeSkate                            float
CanvasManager.count_time_play                           float
CanvasManager.handHintRunning                           bool (read-only)
CanvasManager.handlers                                  array of string (read-only)
CanvasManager.isOpenTab                                 bool
CanvasManager.is_holliday                               bool
CanvasManager.list_UI                                   array of string (read-only)
CanvasManager.maxTimeHideSkate                          float
CanvasManager.maxTimeShowSkate                          float
CanvasManager.max_time_three_person                     float
CanvasManager.save_day_get                              int
CanvasManager.save_unixtime                             int64
CanvasManager.startCountHideSkate                       bool
CanvasManager.startCountSkate                           bool
CanvasManager.timeResetDailyTask                        int64
CanvasManager.time_three_person                         float
CanvasManager.time_use_skate                            float
CanvasManager.time_x2_coin                              float
CanvasManager.time_x2_dame                              float
CanvasManager.time_x2_energy                            float
CharacterScript.OverrideController                      array of string (read-only)
CharacterScript._status                                 int (enum)
CharacterScript._status_att                             int (enum)
CharacterScript.bodyIndex                               int (read-only)
CharacterScript.canTriggerGift                          bool
CharacterScript.coin_can_get_more                       float
CharacterScript.count_jump                              float
CharacterScript.count_time_wait                         float
CharacterScript.count_time_wait_collap                  float
CharacterScript.girl_collider                           int
CharacterScript.isCanPlayHammerStick                    bool
CharacterScript.isCanPlayMinigame                       bool
CharacterScript.isChangeBody                            bool
CharacterScript.isCheckIdleToLong                       bool
CharacterScript.isCheckShowTimeCollap                   bool
CharacterScript.isMergePerson                           bool
CharacterScript.is_Replication                          bool
CharacterScript.is_collider_with_area_eat               bool
CharacterScript.is_join_baseball                        bool
CharacterScript.is_jump                                 bool
CharacterScript.is_stop_move                            bool
CharacterScript.joystickOn                              bool (read-only)
CharacterScript.list_player_three                       array of string (read-only)
CharacterScript.list_pre_charator                       array of int
CharacterScript.muscle_can_get_more                     float
CharacterScript.position                                array of float (read-only)
CharacterScript.save_avatar                             int
CharacterScript.save_type_swat                          int
CharacterScript.speed                                   float
CharacterScript.start_count_jump                        bool
CharacterScript.type_three_some                         int
CharacterScript.yaw                                     float (read-only)
ControlSkyBox.count_frame                               int
ControlSkyBox.isDimming                                 bool
ControlSkyBox.isNight                                   bool (read-only)
ControlSkyBox.lightColors                               array of array of float (read-only)
Control_Boxing.area                                     string (read-only)
Control_Boxing.crowdButtonScale                         float (read-only)
Control_Boxing.equipped                                 int (read-only)
Control_Boxing.level                                    int (read-only)
Control_Boxing.owned                                    array of int (read-only)
Control_Boxing.priceUpdate                              string (read-only)
Control_Boxing.price_weapon                             array of int
Control_Boxing.trainedSeconds                           float (read-only)
Control_Boxing.upgradeShown                             bool (read-only)
Control_Lifting.area                                    string (read-only)
Control_Lifting.crowdButtonScale                        float (read-only)
Control_Lifting.equipped                                int (read-only)
Control_Lifting.level                                   int (read-only)
Control_Lifting.owned                                   array of int (read-only)
Control_Lifting.priceUpdate                             string (read-only)
Control_Lifting.price_weapon                            array of int
Control_Lifting.trainedSeconds                          float (read-only)
Control_Lifting.txt_stronger                            string (read-only)
Control_Lifting.upgradeShown                            bool (read-only)
Control_Running.area                                    string (read-only)
Control_Running.crowdButtonScale                        float (read-only)
Control_Running.equipped                                int (read-only)
Control_Running.level                                   int (read-only)
Control_Running.owned                                   array of int (read-only)
Control_Running.priceUpdate                             string (read-only)
Control_Running.price_weapon                            array of int
Control_Running.trainedSeconds                          float (read-only)
Control_Running.upgradeShown                            bool (read-only)
Control_Swat.area                                       string (read-only)
Control_Swat.crowdButtonScale                           float (read-only)
Control_Swat.equipped                                   int (read-only)
Control_Swat.level                                      int (read-only)
Control_Swat.owned                                      array of int (read-only)
Control_Swat.priceUpdate                                string (read-only)
Control_Swat.price_weapon                               array of int
Control_Swat.trainedSeconds                             float (read-only)
Control_Swat.upgradeShown                               bool (read-only)
DrawLineToPosition.alpha                                float
DrawLineToPosition.mainTextureScale                     array of float (read-only)
DrawLineToPosition.pointCount                           int (read-only)
DrawLineToPosition.rising                               bool
EventAnimation.Unit_Dame                                int
EventAnimation.Unit_Exp                                 float
EventAnimation.Unit_HP                                  int
EventAnimation.Unit_InCome                              int
EventAnimation.count_no_touch                           float
EventAnimation.gold_need_update                         array of int
EventAnimation.isPlayer                                 bool
EventAnimation.is_start_count_no_touch                  bool
EventAnimation.list_rank_level                          array of int
EventAnimation.list_rate_Attack_level                   array of int
EventAnimation.list_rate_HP_level                       array of int
EventAnimation.list_rate_InCome_And_Exp_level           array of int
EventAnimation.scale_training                           array of float
FireBaseManager._adTypeLoaded                           int (enum)
FireBaseManager._adValue                                string
FireBaseManager._adjsutLevelAchived                     string
FireBaseManager._isFetchDone                            bool
FireBaseManager._keyConfigs                             array of string
FireBaseManager.adTypeShow                              int (enum)
InGameAdBoard.count                                     int (read-only)
InGameAdBoard.displayedCount                            int (read-only)
InGameAdBoard.slogans                                   array of string (read-only)
LanguageManager._currentLanguage                        int
LanguageManager.currentLanguageCode                     string (read-only)
LanguageManager.isLanguageSeted                         bool (read-only)
LanguageManager.keyCount                                int (read-only)
LanguageManager.listenerCount                           int (read-only)
LanguageManager.popupShown                              bool (read-only)
LoadingManager._conditionDone                           array of int (read-only)
LoadingManager._isLoadingAutoStart                      bool
LoadingManager._isUseLoading                            bool
LoadingManager._loadingMaxvalue                         float
LoadingManager._maxTimeLoading                          float
LoadingManager._numberCondition                         int
LoadingManager.isLoading                                bool (read-only)
LoadingManager.value                                    float (read-only)
Lobby.deltaScrolling                                    float
Lobby.gymRequested                                      bool (read-only)
Lobby.isShowLoading                                     bool
Lobby.is_loading                                        bool
Lobby.timeScrolling                                     float
MasterLib._doneLib                                      array of string (read-only)
MasterLib.allInitDone                                   bool (read-only)
MasterLib.kolbr3RdLib                                   string (read-only)
MasterLib.pendingLibs                                   array of string (read-only)
MessageBox.isShowing                                    bool (read-only)
MessageBox.kShowSeconds                                 float (read-only)
MessageBox.text                                         string (read-only)
Messaging.token                                         string (read-only)
NotiManager.Context                                     string (read-only)
RateController._delayTimeShowNoButton                   float
RateController._starRate                                int
RateController.applicationId                            string
RateController.noThanksShown                            bool (read-only)
RateController.shown                                    bool (read-only)
RemoteConfig.forced                                     string (read-only)
RemoteConfig.keys                                       array of string (read-only)
RemoteConfig.status                                     string (read-only)
Sound_Manager.audio                                     string (read-only)
Sound_Manager.clip_background_fighting                  string
Sound_Manager.clip_background_training                  string
Sound_Manager.clip_background_training2                 string
Sound_Manager.clip_button                               string
Sound_Manager.clip_lose                                 string
Sound_Manager.clip_victory                              array of string
Sound_Manager.isSoundFighting                           bool
Sound_Manager.music_back                                string (read-only)
Sound_Manager.music_fight                               string (read-only)
Sound_Manager.st_background                             bool
Vondra3rdLib.ChildLibs                                  array of string (read-only)
Vondra3rdLib.isAutoInit                                 bool
Vondra3rdLib.isInitByOrder                              bool
Vondra3rdLib.is_check_internet                          bool
Vondra3rdLib.ratePopupShown                             bool (read-only)
common.AOA_Admob_on_off                                 bool
common.AOA_max_on_off                                   bool
common.Adaptive_Banner_Capping                          int
common.Audio_Ad_capping                                 int
common.Audio_Ad_on_off                                  bool
common.Collapsible_Banner_android                       int
common.DAILY_TASK_PROCESS                               string (read-only)
common.DAILY_TASK_RECEIVE                               string (read-only)
common.DataKey_RemoveAds                                string (read-only)
common.DataKey_Time_Quit_Game                           string (read-only)
common.GameKey                                          string (read-only)
common.HP_Enemy                                         int
common.HP_EnemyNext                                     int
common.IAP_show_session                                 int
common.IAP_show_session_on_off                          bool
common.IS_FIRST_OPEN_GAME                               string (read-only)
common.IS_FIRST_WAIT_OPEN_BANNER                        string (read-only)
common.InGame_ad_on_off                                 bool
common.Level_Reward_Rank_Buy_Weapon                     string (read-only)
common.Level_Reward_Rank_Eat_Food                       string (read-only)
common.Level_Reward_Rank_Goto_WC                        string (read-only)
common.Level_Reward_Rank_Income                         string (read-only)
common.Level_Reward_Rank_Level_Character                string (read-only)
common.Level_Reward_Rank_Total_Gold                     string (read-only)
common.MREC_ad_interval                                 float
common.Mrec_Max_On_Off                                  bool
common.Number_Eat_Food                                  string (read-only)
common.Number_Goto_Toilet                               string (read-only)
common.Number_Weapon_Buy                                string (read-only)
common.SAVE_TIME_20_PERCENT_EXP                         string (read-only)
common.SHOW_NOTICE_THREE_PERSON                         string (read-only)
common.SaveDayReceiveSub                                string (read-only)
common.SaveDayWinSteack                                 string (read-only)
common.Save_Current_Girl                                string (read-only)
common.Save_Current_Hat                                 string (read-only)
common.Save_EXP                                         string (read-only)
common.Save_Enemy_Boxing                                string (read-only)
common.Save_Enemy_Slap                                  string (read-only)
common.Save_High_Hammer                                 string (read-only)
common.Save_Hungry                                      string (read-only)
common.Save_Is_Receive_Noel                             string (read-only)
common.Save_Item_Box                                    string (read-only)
common.Save_Item_Lift                                   string (read-only)
common.Save_Item_Run                                    string (read-only)
common.Save_Level                                       string (read-only)
common.Save_Lis_My_Hat                                  string (read-only)
common.Save_List_Item_Box_Can_Use                       string (read-only)
common.Save_List_Item_Lift_Can_Use                      string (read-only)
common.Save_List_Item_Run_Can_Use                       string (read-only)
common.Save_Lvl_Boxing                                  string (read-only)
common.Save_Lvl_Lift                                    string (read-only)
common.Save_Lvl_Run                                     string (read-only)
common.Save_Lvl_Swat                                    string (read-only)
common.Save_Mission_Girl_1                              string (read-only)
common.Save_Mission_Girl_2                              string (read-only)
common.Save_Mission_Girl_3                              string (read-only)
common.Save_My_Heath_Other                              string (read-only)
common.Save_Number_Winsteack                            string (read-only)
common.Save_Ticket                                      string (read-only)
common.Save_Toilet                                      string (read-only)
common.Save_Turn_Daily                                  string (read-only)
common.Save_WinSteak_Receive                            string (read-only)
common.Show_Time_Upgrade_Boxing                         string (read-only)
common.Show_Time_Upgrade_Lift                           string (read-only)
common.Show_Time_Upgrade_Run                            string (read-only)
common.Show_Time_Upgrade_Swat                           string (read-only)
common.Show_tutorial_First_Hungry                       string (read-only)
common.Show_tutorial_First_Toilet                       string (read-only)
common.Show_tutorial_Update_Item_Not_Enough_Money       string (read-only)
common.TIME_RESET_DAILY_TASK                            string (read-only)
common.TotalCoin                                        int
common.TotalCoinFullGame                                int
common.Total_Coin                                       string (read-only)
common.Total_Coin_Full_Game                             string (read-only)
common.Unit_Exp                                         float
common.Unit_InCome                                      int
common.ad_inter_1_on_off                                bool
common.ad_inter_2_on_off                                bool
common.ad_inter_3_capping_time                          float
common.ad_inter_3_on_off                                bool
common.audio_mob_time_more_exp                          float
common.audiomob_capping                                 float
common.audiomob_on_off                                  bool
common.banner_CB1_on_off                                bool
common.banner_CB2_on_off                                bool
common.banner_CB3_capping                               int
common.banner_CB3_on_off                                bool
common.banner_CB_capping                                int
common.banner_CB_delay                                  int
common.banner_ad_capping_time_first                     int
common.capping_collapse_banner                          int
common.capping_collapse_banner3                         int
common.config_banner_adaptive                           bool
common.config_max_time_offline                          int
common.config_show_ads_interstitial                     bool
common.config_time_hungry                               float
common.config_time_toilet                               float
common.countTimeInTrainning                             float
common.count_down_time_daily_task                       float
common.count_down_time_more_turn_fight                  float
common.count_number_show_inters                         int
common.count_time_20_exp                                float
common.count_time_show_inter                            float
common.current_girl                                     int
common.current_hat                                      int
common.daily_task_target                                array of int
common.dame_enemy                                       int
common.first_IAP_show_after_inter                       int
common.get_config_sdk_ok                                bool
common.gotoFromChallenge                                bool
common.health_when_fight                                int
common.highscore_hammer                                 int
common.inProcessBuyingPopupNoAds                        bool
common.inter_ad_capping_time                            int
common.inter_ad_capping_time_d0                         int
common.isCheckMoneyInCome                               bool
common.isCountTimeThreePersonTraining                   bool
common.isFirstShowAudiomMob                             bool
common.isFirstShowPopUpIap                              bool
common.isMusic                                          bool
common.isShowFirstTutorialEat                           bool
common.isShowFirstTutorialToilet                        bool
common.isShowingAds                                     bool
common.isSound                                          bool
common.isTutorial                                       bool
common.isTutorialFirstEating                            int
common.isTutorialFirstToilet                            int
common.isTutorialUpdateNotEnough                        int
common.isVibration                                      bool
common.is_autoClick                                     bool
common.is_first_open_now                                bool
common.is_first_show_inter                              bool
common.is_open_game                                     bool
common.is_receive_gift_noel                             bool
common.is_use_skate                                     bool
common.item_box_can_use                                 array of int
common.item_lift_can_use                                array of int
common.item_run_can_use                                 array of int
common.item_type_support                                int (enum)
common.level_show_rate                                  int
common.list_collap_check                                array of int
common.list_my_hat                                      array of string
common.maxTimeResetDailyTask                            int64
common.max_time_count_down_inter                        float
common.maxtimeIntrainingShowNoticeThreePerson           float
common.money_offline                                    float
common.money_offline_xxx                                float
common.money_target_daily_task                          array of int
common.money_target_daily_task_base                     array of int
common.my_daily_task                                    array of int
common.next_IAP_show_after_inter_count                  int
common.nick_enemy                                       string
common.noti_capping_time                                int
common.num_ticket                                       int
common.num_turn_daily                                   int
common.number_can_coin_each_open_boxing                 int
common.number_can_coin_each_open_lifting                int
common.number_can_coin_each_open_running                int
common.number_can_coin_each_open_swaping                int
common.number_can_muscle_each_open_boxing               int
common.number_can_muscle_each_open_lifting              int
common.number_can_muscle_each_open_running              int
common.number_can_muscle_each_open_swaping              int
common.number_turn_fight                                float
common.offline_play_on_off                              int
common.open_ad_capping_time                             int
common.open_ad_on_off                                   int
common.point_baseball                                   int
common.rank_exp_player                                  array of int
common.rate_attack_boss                                 float
common.rate_gold_require                                string
common.rate_hp_boss                                     float
common.ratio_hp_recovery                                float
common.ratio_x_coin                                     int
common.ratio_x_muscle                                   int
common.receive_daily_task                               array of int
common.reward_win_enemy                                 int
common.save_avatar                                      int
common.save_coin_tutorial                               int
common.save_current_exp                                 float
common.save_current_level                               int
common.save_dame                                        int
common.save_enemy_boxing                                int
common.save_enemy_slap                                  int
common.save_hungry                                      float
common.save_item_box                                    int
common.save_item_lift                                   int
common.save_item_run                                    int
common.save_level_Boxing                                int
common.save_level_Lift                                  int
common.save_level_Run                                   int
common.save_level_Swat                                  int
common.save_my_health                                   int
common.save_nickname                                    string
common.save_number_eat_food                             int
common.save_number_goto_toilet                          int
common.save_number_steake_receive                       int
common.save_number_weapon_buy                           int
common.save_other_my_hp                                 int
common.save_strenght_tutorial                           float
common.save_toilet                                      float
common.save_win_steake                                  int
common.showCollapsibleBanner                            bool
common.showRateInTurn                                   bool
common.show_inter_after_3minute                         bool
common.show_notice_ads_inter                            bool
common.start_count_time_show_inter                      bool
common.status_hungry                                    bool
common.stepTutorial                                     int
common.time_delay_show_audiomob                         float
common.time_play_to_check_show_inter_opt_3              float
common.time_upgrade_boxing                              float
common.time_upgrade_lift                                float
common.time_upgrade_run                                 float
common.time_upgrade_swat                                float
common.time_use_skate                                   float
common.type_show_popup_rate                             int
common.up_20_percent_dame                               bool
common.up_20_percent_exp                                bool
common.value_increase_item                              float
dialog_setting.musicShowsOn                             bool (read-only)
dialog_setting.soundShowsOn                             bool (read-only)
dialog_setting.vibrationShowsOn                         bool (read-only)
init._isFetchDone                                       bool
init._isInitSuccess                                     bool
init._keyConfigs                                        array of string
)";

// Fills the registry with every source of names the table draws on. Each class call is static, so
// no controller object exists while the names are collected. A call dropped from here makes its
// rows fail as no longer registered, even if the class itself still registers them. Rows do not
// always share a prefix with a call: MessageBox. and Messaging. match none of the names below, so
// run the test before removing a line that looks unneeded.
void registerEveryController(gr::automation::Registry& r, gr::Engine& engine) {
  using namespace Vondra;
  // The common. rows contain pairs that differ only in case or an underscore, such as TotalCoin
  // (int) beside Total_Coin (string, read-only), and save_hungry (float) beside Save_Hungry
  // (string, read-only). Names are compared exactly, so both halves of a pair have to stay
  // registered, each with its own type.
  Ultility::registerCommonAutomation(r);
  // Widths count as part of the type: save_unixtime and timeResetDailyTask are listed as int64, so
  // narrowing either field to int fails the check even though its name is unchanged.
  CanvasManager::registerAutomation(r);
  // The table lists position as a read-only array of float and yaw as a read-only float, so making
  // either writable fails as well. The two status fields are listed as int (enum), which is a
  // different type string from plain int.
  CharacterScript::registerAutomation(r);
  // None of the EventAnimation. rows is read-only. Registering one of them without write access
  // changes its type string and fails its row.
  EventAnimation::registerAutomation(r);
  // The clip fields are single strings except clip_victory, which is an array of string. Making it
  // match its neighbours would break its row.
  Sound_Manager::registerAutomation(r);
  // No row in the table starts with Sound_Enemy., so nothing this class registers under its own
  // name is compared. A rename there would pass this test unnoticed unless a row is added for it.
  Sound_Enemy::registerAutomation(r);
  // The Boxing, Lifting, Running and Swat rows repeat the same nine field names with the same
  // types, and price_weapon is the one writable field in each set. The class prefix is what keeps
  // them apart in the lookup. A type changed for all four at once therefore shows up as four
  // separate failures.
  Control_Boxing::registerAutomation(r);
  // Has one row more than its three siblings, the read-only txt_stronger. Cutting the four classes
  // down to one shared set of fields would lose it.
  Control_Lifting::registerAutomation(r);
  Control_Running::registerAutomation(r);
  Control_Swat::registerAutomation(r);
  // The spelling of a name is part of the contract, odd or not: isLanguageSeted has to stay as it
  // is. Of this prefix only _currentLanguage is writable; the other rows are read-only.
  LanguageManager::registerAutomation(r);
  // The callback fields are listed as bool (read-only), so a script sees a flag and not the
  // callback itself. AdOpenRetryAttemp is another spelling that scripts depend on, and
  // rewardShowId has to stay int64.
  AdManager::registerAutomation(r);
  // The TYPE_ rows are not uniform. TYPE_REWARD, TYPE_AUDIO_ADS, TYPE_AUDIO_ADS_20_DAME and
  // TYPE_AUDIO_ADS_20_EXP are writable int, while the rest are int (read-only). The data. rows
  // have a second dot in the name, which the parser below never looks at because it splits on
  // spaces.
  Advertisements::registerAutomation(r);
  // Two similar flags differ in access: isInitializationInProgress is writable and initialized is
  // read-only. Swapping the way they are registered fails both rows.
  AudioAds::registerAutomation(r);
  // The table has no Control_no_ads. row, so names under that prefix are registered here but not
  // compared with anything.
  Control_no_ads::registerAutomation(r);
  // _isFetchDone and _keyConfigs appear both under FireBaseManager. and under init., with equal
  // types. The full name with its prefix is the key, so one class cannot stand in for the other if
  // it drops the field.
  FireBaseManager::registerAutomation(r);
  // All three rows of this prefix are read-only, so giving a script write access to slogans, for
  // example, counts as a change of type.
  InGameAdBoard::registerAutomation(r);
  // The settings such as _maxTimeLoading and _numberCondition are writable, while the state they
  // lead to (_conditionDone, isLoading, value) is read-only. The rows hold that split in place.
  LoadingManager::registerAutomation(r);
  // Its four rows are all read-only: two lists of names, a flag and a string.
  MasterLib::registerAutomation(r);
  // A single row, Context, depends on this prefix. Removing the call costs one failure only, which
  // is easy to mistake for a renamed field.
  NotiManager::registerAutomation(r);
  // shown and noThanksShown are read-only, but _starRate, _delayTimeShowNoButton and applicationId
  // have to stay writable.
  RateController::registerAutomation(r);
  // ChildLibs and ratePopupShown are read-only; the three remaining rows are writable bools.
  Vondra3rdLib::registerAutomation(r);
  // All three rows are read-only flags, so a script can check what the dialog shows but not set it
  // through these names.
  dialog_setting::registerAutomation(r);
  // Both arrays of keys, here and under FireBaseManager., are listed as writable; the init. rows
  // contain no read-only entry at all.
  init::registerAutomation(r);
  // gymRequested is the only read-only row of this prefix. The scrolling values and the two
  // loading flags are writable.
  Lobby::registerAutomation(r);
  // lightColors has the deepest type in the table, array of array of float (read-only). Its single
  // spaces are the reason the parser must not cut a row at the first space.
  ControlSkyBox::registerAutomation(r);
  // alpha and rising are writable, pointCount and mainTextureScale read-only.
  DrawLineToPosition::registerAutomation(r);
  // This call and the two after it also take the engine, so the caller has to keep that engine
  // alive for as long as the registry may be used. The RemoteConfig. rows are all read-only.
  platform::registerRemoteConfigAutomation(r, engine);
  // The Analytics. rows are all int64 (read-only), so a counter changed to int fails even where
  // its values would fit.
  platform::registerAnalyticsAutomation(r, engine);
  // The Ads. rows are a separate set from Advertisements. and AdManager.; a lookup never matches
  // on part of a prefix. Only Ads.showing is read-only, the others being values a script may set.
  platform::registerAdsAutomation(r, engine);
}

// Compares in one direction only: each table row must be found among the registered names, but
// registered names without a row are ignored. That is why adding a field needs no edit here, while
// renaming one, changing its type or switching its access fails. Both failure kinds are non-fatal,
// so a single run reports every row that broke.
TEST(RegisteredFields, EveryNameScriptsUseStillAnswersWithItsType) {
  // Declared before the registry and so destroyed after it, which keeps the engine valid for
  // whatever the registered members hold on to.
  gr::Engine engine;  // the services' members find their services through it
  // A registry of its own, filled only by the call below, so the outcome does not depend on what
  // other tests have registered.
  gr::automation::Registry registry;
  // Has to come before the fields are copied into the map; a name registered later would be
  // reported as missing.
  registerEveryController(registry, engine);
  // Field name to type string, copied out of the registry so that each row is one lookup.
  std::map<std::string, std::string> now;
  // If a name were registered twice, the assignment would keep the type seen last, and only that
  // one would be compared.
  for (const auto& e : registry.fields()) now[e.name] = e.type;

  // Reads the table row by row from one string literal. A new row goes in as plain text at the
  // start of a line, with no quotes or commas.
  std::istringstream table(kRegistered);
  std::string line;
  // Counts rows that were really parsed, for the check after the loop.
  int checked = 0;
  // getline drops the newline. After the last row nothing is left to read, so the closing line of
  // the literal does not produce an extra empty row.
  while (std::getline(table, line)) {
    // The literal opens with a newline right after its parenthesis, so the first line read is
    // empty. This skips only lines with no characters at all: a row made of spaces would get past
    // it, and the type lookup below would then throw.
    if (line.empty()) continue;
    // Two spaces end the name, because types contain single ones, as in array of int (read-only).
    // Even the longest name needs that gap: Advertisements.TYPE_REWARD_PLAYAGAIN_BASEBALL_X2_POINT
    // has exactly two spaces after it, and a longer name means keeping at least two there too.
    const size_t gap = line.find("  ");
    // For the row of Ads.fill the gap is found at index 8, so the name is its first 8 characters.
    // A row must not be indented: with two leading spaces the gap would be at 0 and the name
    // empty.
    const std::string name = line.substr(0, gap);
    // Skips the whole run of padding, so the column the types line up in does not matter.
    // Everything after it belongs to the type, including any trailing spaces, which would make the
    // comparison fail. A row without a type finds no start position, and substr then throws
    // std::out_of_range and ends the test.
    const std::string type = line.substr(line.find_first_not_of(' ', gap));
    // Counted before the lookup, so a row whose name is missing counts as checked as well.
    ++checked;
    // Uses find and not the map's operator[], which would insert an empty type for an unknown
    // name. A missing field would then look like one with a wrong type.
    const auto it = now.find(name);
    // A missing name and a changed type are reported apart. The type is compared as a whole
    // string, so int against int (enum), or bool against bool (read-only), is a mismatch; the
    // failure message carries the field name.
    if (it == now.end())
      ADD_FAILURE() << name << " is no longer registered (expected " << type << ")";
    else
      EXPECT_EQ(it->second, type) << name;
  }
  // Without this, a table that yielded no rows would let the test pass with nothing compared.
  EXPECT_GT(checked, 0);
}

}  // namespace
