/*
 * Holds a constant table that sorts the global script variables of each known content file into
 * scopes, and hands it out as a read-only view. A row joins a content file, a scope and a string
 * of ids; `ClientVariableScopes::load` walks the rows in order, skips those whose content file the
 * server does not require, and splits the rest into ids. The table has no state and needs no
 * set-up. The scope chosen for an id decides whether it counts as ignored, is shared by the world,
 * or is shared only under a config switch.
 */
#include "logic/clientVariableLists.h"

namespace drelkan {

namespace {

using enum ClientVariableScopes::Scope;

// clang-format off
constexpr ClientVariableList lists[] = {
    {"Morrowind.esm", Ignored, R"(
        random100 npcvoicedistance gamehour timescale month day year pcrace chargenstate pchascrimegold
        crimegolddiscount crimegoldturnin pchasgolddiscount pchasturnin wearinglegionuni wearingordinatoruni
        wearinghelmhhda wraithguardequipped tgglove fargothwalk abelmawiacounter)"},
    {"Morrowind.esm", Personal, R"(
        pcvampire rent_pelagiad_halfway rent_smora_gateway rent_smora_faras rent_ebon_six rent_balmora_south
        rent_balmora_council rent_balmora_lucky rent_aldruhn_skar rent_telaruhn_plot rent_telbran_sethan
        rent_telmora_covenant rent_vos_varo rent_balmora_eight rent_caldera_shenk rent_maargan_andus
        rent_vivec_lizard rent_vivec_flower rent_vivec_black rent_ghost_dusk chargenbreadstate)"},
    {"Morrowind.esm", Quest, R"(
        hortatorvotes heartdestroyed destroyblight unsealededryno1 unsealedodral1 mt_legitkills mt_newcrimelevel
        mt_writdiscount freedslavescounter madurarescued threadswebspinner monopolyvotes bone ownershiphhcs)"},
    {"Morrowind.esm", Kills, "redoranmurdered telvannidead ratskilled vampkills"},
    {"Morrowind.esm", FactionRanks, "vampclan"},
    {"Morrowind.esm", FactionExpulsion, R"(
        expredoran expmagesguild expfightersguild exptemple expmoragtong expimperialcult expimperiallegion
        expthievesguild)"},
    {"Morrowind.esm", Worldwide, "gg_gate1_state gg_gate2_state stronghold duelactive"},

    {"Tribunal.esm", Ignored, "pcgold mercenarynear"},
    {"Tribunal.esm", Personal, "rent_mh_guar contractcalvusday contractcalvusmonth contract_calvus_days_left kinghit"},
    {"Tribunal.esm", Quest, R"(
        dbattack mournholdattack fabattack shrinecleanse bladefix hasblade kgaveblade duelmiss karrodbribe
        karrodbeaten karrodfightstart karrodcheapshot plaguerock plagueactivate plaguestage droth_var
        museumdonations matchmakeswitch matchmakefons matchmakegoval matchmakesunel)"},
    {"Tribunal.esm", Kills, "gobchiefdead helsassdead"},
    {"Tribunal.esm", Worldwide, "mournweather"},

    {"Bloodmoon.esm", Ignored, "pcwerewolf trackerpause"},
    {"Bloodmoon.esm", Personal, "pcknownreset rent_ravenrock"},
    {"Bloodmoon.esm", Quest, R"(
        foundbooze artoriachosen luciuschosen stones part aesliptalk skaalattack trackercount huntercount cariustalk
        colonyside maryndetect colonystock)"},
    {"Bloodmoon.esm", Kills, R"(
        smugdead riekkilled deaddaedra caenlorndead werewolfdead werebdead huntersdead trackersdead trollsdead
        krishcount draugrkilled colonynord)"},
    {"Bloodmoon.esm", Worldwide, "colonystate colonyservice carniusloc aferguard garnasguard gratianguard"},

    {"Tamriel_Data.ESM", Ignored, R"(
        TR_MapPos TR_CellX TR_CellY TR_Test PC_NoLore T_Glob_cleanup_x T_Glob_cleanup_y T_Glob_cleanup_z
        T_Glob_cleanup_state T_Glob_DWelk_cleanup T_Glb_GetTeleportingDisabled T_Glob_PassTimeHours
        T_Glob_GetTeleportingDisabled T_Glob_Speech_Debug T_Glob_Speech_Sway T_Glob_Speech_Haggle
        T_Glob_Speech_Debate T_Glob_CardHortX T_Glob_CardHortY T_Glob_CardHortZ T_Glob_CardHortReshapeX
        T_Glob_CardHortReshapeY T_Glob_CardHortCol1Len T_Glob_CardHortCol2Len T_Glob_CardHortCol3Len
        T_Glob_CardHortCol4Len T_Glob_CardHortCol5Len T_Glob_CardHortCol6Len T_Glob_CardHortCol1Lock
        T_Glob_CardHortCol2Lock T_Glob_CardHortCol3Lock T_Glob_CardHortCol4Lock T_Glob_CardHortCol5Lock
        T_Glob_CardHortCol6Lock T_Glob_CardHortCol1Lock2 T_Glob_CardHortCol2Lock2 T_Glob_CardHortCol3Lock2
        T_Glob_CardHortCol4Lock2 T_Glob_CardHortCol5Lock2 T_Glob_CardHortCol6Lock2 T_Glob_CardHortSaveLoad
        T_Glob_CardHortActiveLen T_Glob_CardHortTop T_Glob_CardHortDummy T_Glob_CardHortState T_Glob_CardHortTracker
        T_Glob_CardHortRow T_Glob_CardHortRot T_Glob_CardHortRank T_Glob_CardHortCol T_Glob_CardHortHouse)"},
    {"Tamriel_Data.ESM", Personal, R"(
        T_Glob_PorphyricInfected T_Glob_WereInfected T_Glob_Bank_All_CurrentBank T_Glob_Bank_Bri_AcctAmount
        T_Glob_Bank_Bri_LoanAmount T_Glob_Bank_Bri_LoanDate T_Glob_Bank_Bri_LoanFail T_Glob_Bank_Hla_LoanFail
        T_Glob_Bank_Hla_AcctAmount T_Glob_Bank_Hla_LoanAmount T_Glob_Bank_Hla_LoanDate)"},
    {"Tamriel_Data.ESM", Quest, "T_Glob_Rep_Sky_Pr T_Glob_Rep_Sky_Re"},
    {"Tamriel_Data.ESM", Worldwide, R"(
        T_Glob_SutchElevDir T_Glob_SutchElevRest T_Glob_SutchElevUpDownCounter T_Glob_KingOrgCoffer_Uses
        T_Glob_News_Bellman_Pick1 T_Glob_News_Bellman_Pick2 T_Glob_News_Bellman_Tracker1
        T_Glob_News_Bellman_Tracker2)"},

    {"TR_Mainland.ESM", Ignored, R"(
        TR_m3_q_Kha_BellTarget TR_m3_q_Kha_BellTracker TR_m3_OE_TarhielHaybale TR_m3_OE_customsfine
        TR_m3_OE_customsnote TR_m3_OE_resettlement TR_m3_OE_esoldereward TR_m4_HH_ScribPie_Baker
        TR_m3_OE_armisticetheft TR_m3_OE_truearmistice tr_m3_bloodstone_help_T tr_m3_bloodstone_help_E
        tr_m3_bloodstone_help_O tr_m3_bloodstone_help_B tr_m3_bloodstone_help_N tr_m3_bloodstone_help_L
        TR_m3_OE_MG_wearingrobe TR_m3_TT_FS_helm_on TR_m3_TT_InqMantle TR_m3_bloodstonecheck)"},
    {"TR_Mainland.ESM", Personal, R"(
        TR_m2_q_35_PCVampire TR_m3_Rent_Bosmora_Starlight TR_m3_Rent_ED_Velk TR_m3_Rent_Gorne_EmeraldHaven
        TR_m2_Rent_Hlersis_Spore TR_m2_Rent_Akamora_Gob TR_m2_Rent_InnBetween TR_m2_Rent_Necrom_Hostel
        TR_m3_Rent_Meralag_Glade TR_m3_Rent_Darnim_Windbrk TR_Rent_HuntedHound TR_m1_Rent_Avenue
        TR_m2_Rent_Helnim_Drake TR_m2_Rent_Helnim_Flower TR_m2_Rent_Helnim_Racer TR_m2_Rent_Mothrivra_Goblet
        TR_m1_Rent_Black_Ogre TR_m1_Rent_Dancing_Jug TR_m1_Rent_Howling_Noose TR_m1_Rent_Queens_Cutlass
        TR_m1_Rent_Waters_Shadow TR_m3_Rent_Sailen_Toiling TR_m3_Rent_Moth_and_Tiger TR_m3_Rent_Empress_Katariah
        TR_m3_Rent_Salty_Futtocks TR_m3_Rent_Vhul_Hound TR_m3_Rent_Aimrah_Inn TR_m3_Rent_AT_HC TR_m3_Rent_AT_LS
        TR_m3_Rent_AT_TS TR_m3_Kha_Fountain_Cooldown TR_m3_Sa_PearlCurseTimer TR_m2_445_BlessingA
        TR_m2_445_BlessingS TR_m2_445_BlessingV)"},
    {"TR_Mainland.ESM", Quest, R"(
        TR_m2_445_KeyATracker TR_m2_445_KeySTracker TR_m2_445_KeyVTracker TR_m3_q_AT_recipe_sealed
        TR_m3_TT_IduraUnseal TR_m3_Zanammu_LichDead TR_m2_q_27_guardkilled TR_m2_q_35_dead TR_m3_q_4_dead
        TR_m3_OE_TG_AntioDead TR_m3_TT_CalitiaPreKilled TR_m3_TT_Lloris5IndCount TR_m4_VysAssaDead
        TR_m3_KH_kraskiradead TR_m3_q_3_thieving TR_Pilgrimages TR_m3_q_4_info TR_m3_q_3_info TR_m3_q_3_infoKiseen
        TR_m3_q_3_infoElegel TR_m3_q_3_infoTemple TR_m3_q_3_infoFarys TR_m3_q_3_infoFarysWife TR_m2_q_38_sabotage
        TR_m2_q_38_talkedto TR_m2_q_38_status TR_m2_q_A8_6_rushNPC TR_m3_q_3_rumour TR_m3_Bosvau_stolen
        TR_m3_Bosvau_stolenvalue TR_m3_q_3_guardsGone TR_m2_MG_Aka_seeds TR_m2_MG_Aka_Francine1 TR_m2_MG_Aka_karma
        TR_m2_MG_Aka_Polodie1reward TR_m2_MG_Aka_tarry TR_m3_q_5_Journal_Read TR_m3_q_5_distantJulie
        TR_m3_q_OE_MG_GCount TR_m3_OE_smuggleeggsfound TR_m3_OE_maesabunsale TR_m3_OE_FG_q_FledFromVermai
        TR_m3_OE_FG_q_AureCTalk TR_m3_q_givebartsword TR_m3_q_fiendbladegot TR_m3_q_fienddisappear
        TR_m3_q_treasurebladestolen TR_m3_OE_RumaGlobal TR_m3_q_NelynFathisTimer TR_m3_AT_SilentNight_stage
        TR_m3_AT_SilentNight_Rat TR_m3_q_TheRiftDral TR_m3_q_TheRiftTilresi TR_m3_OE_MG_HallOpen TR_m3_Aim_ShipSneak
        TR_m3_TT_ProverbCounter TR_m3_TT_Lloris4Indoril TR_m3_TT_Lloris4Hlaalu TR_m3_VysAssanudCheck
        TR_m3_TT_LatestRumorATGlobal TR_m3_Kha_SY_convinced TR_m3_Kha_SY_final TR_m3_TT_RIP_garvs_heresy
        TR_m3_TT_RIP_refusecount TR_m4_TJ_Court_State TR_m2_NisirelConfronted TR_m3_q_A3_Seen_Basement
        TR_m3_OE_elysanadiamondstole TR_m3_OE_KtD_Tur TR_m3_OE_KtD_Gul TR_m3_OE_KtD_Mur TR_m3_OE_KtD_Ema)"},
    {"TR_Mainland.ESM", FactionExpulsion, "TR_Kick_FG TR_Kick_TG TR_Kick_TT TR_Kick_IC TR_Kick_MG"},
    {"TR_Mainland.ESM", Worldwide, R"(
        TR_Necrom_StairsState TR_Necrom_MachineState TR_Necrom_VaultPortR TR_Necrom_VaultPortL TR_Necrom_DoorState
        TR_m2_445_grindertimer TR_m2_445_grinderangle1 TR_m3_Aim_GilaWallBreak TR_m3_Aim_LighthouseSecretDoor
        TR_m3_OE_pitgate TR_m3_OE_CuriaVaultGate2 TR_m3_OE_sewergate TR_m3_OE_MainGate TR_m3_OE_MainGMove
        TR_m2_kmlz_Chef_WaterLevel TR_m3_OE_ETCensusBlockDoor TR_m3_OE_CuriaVaultGate TR_m3_OE_CuriaVaultGlobal
        TR_m3_OE_TG_waterlevel TR_m3_OE_chapelsewerdoor TR_m3_OE_raathim_sarcophagus TR_m3_q_OE_UrienChest_glb
        TR_Necrom_AllowVaultEntry TR_m7_NVA_BuildStage TR_m3_OE_ETCensus_RepairState TR_m3_OE_ETCensus_Stanchion
        TR_m3_MaesabunMummyAwake TR_m3_AT_LatikaPitcher TR_m3_vontuswalk TR_m2_WM_Rethrathi
        TR_m2_q_29_shambaludridrea TR_m4_TJ_OgrimStatus TR_m3_TT_Illene1_ChaseGlobal TR_m3_OE_EECq1solve
        TR_m3_OE_EECq2solve TR_m3_OE_StendarrIdolsOutlawed TR_Thirr_Conflict_Score TR_Thirr_Conflict_Heat
        TR_m3_TT_g_ritstart)"},

    {"Cyrodiil_Main.esm", Ignored, "PC_Q1_2_State PC_Q1_4_State PC_Q1_5_Travel"},
    {"Cyrodiil_Main.esm", Personal, "PC_Rent_Stirk_Sloads_Tale PC_Rent_Stirk_Safe_Harbor"},
    {"Cyrodiil_Main.esm", Worldwide, "PC_i1_51_Gate_State"},

    {"Sky_Main.esm", Ignored, R"(
        Sky_qRe_KG1_global Sky_TempVar_glb Sky_qRe_DSW04_BreadCounter_glb Sky_iRe_DH99_Wine_glb sky_qRe_KG4_AmbCount
        sky_qRe_KG4_Day sky_qRe_KG4_Day2)"},
    {"Sky_Main.esm", Personal, R"(
        Sky_qRe_KG4_Transformed_glb Sky_Rent_DSE_Shadowkey Sky_Rent_DSW_DragonFountain Sky_Rent_DSW_NukraTikil
        Sky_Rent_HA_Jhorcian Sky_Rent_KW_Dancing_Saber Sky_Rent_KW_Ruby_Drake Sky_Rent_LH_Daracam Sky_Rent_MER_Rhuma
        Sky_Rent_VF_EvenOddsInn Sky_Merc_Rismund_DaysLeft Sky_qRe_BM04_Door_glb Sky_qRe_KW01_Book1_glb
        Sky_qRe_KW01_Book2_glb Sky_qRe_KW01_Book3_glb Sky_qRe_KW01_Book4_glb)"},
    {"Sky_Main.esm", Quest, R"(
        Sky_qRe-Vornd1_GLOBAL1 Sky_qRe-Vornd1_GLOBAL2 Sky_qRe_DSE01_Donation_glb Sky_qRe_DSTG03_Informants_glb
        Sky_qRe_DSTG07_MoveCael_glb Sky_qRe_DSW01_CacheFound_glb Sky_qRe_DSW01_Dagger_glb Sky_qRe_DSW01_Scimitar_glb
        Sky_qRe_DSW01_Saber_glb Sky_qRe_DSW02_Auth_glb Sky_qRe_KG5_SViir_glb Sky_qRe_KWFG04_Owner_glb
        Sky_qRE_KWTG07_Glb_QuestDone Sky_qRe_MAI04_Counter_glb Sky_qRe_NAR01_Investigate_glb)"},
    {"Sky_Main.esm", Kills, R"(
        Sky_qRe_DSMQ_AlaktolDead Sky_qRe_DSMQ_JonaDead Sky_qRe_Ald1_global Sky_qRe_DS_B01_AlreadyDead_glb
        Sky_qRe_DS_B02_AlreadyDead_glb Sky_qRe_DS_B05_Counter_glb Sky_qRe_DSW01_MesaraDead_glb
        Sky_qRe_BM_FhegainDead_glb Sky_qRe_HA1_glb_KillCheck Sky_qRe_HA1_RilorDead_glb Sky_qRe_KG2_Counter_glb
        Sky_qRe_KG4_Counter Sky_qRe_KW_B01_glb_Counter Sky_qRe_KW_B02_AlreadyDead Sky_qRe_KW_B04_glb_Counter
        Sky_qRe_KW_B06_glb_Counter Sky_qRe_KW_B08_glb_Counter Sky_qRe_KW_B09_glb_Counter Sky_qRe_KW_B10_AlreadyDead
        Sky_qRe_KW_B10_glb_Counter Sky_qRe_KW_MG06_GhostsKilled sky_qRe_KWFG02_Counter sky_qRe_KWFG03_Counter
        Sky_qRe_MAI03_Counter_glb Sky_qRe_MAI04_Dead_glb Sky_qRE_VF3_Killed_glb Sky_qRe_DSE04_Count02_glb
        Sky_qRe_DSE04_Count03_glb Sky_qRe_DSE04_Count05_glb Sky_qRe_DSE04_Count07_glb)"},
    {"Sky_Main.esm", FactionRanks, "Sky_qRe_DSMG_Rep_Glb Sky_Rep_FireHand_glb Sky_qRe_DSE04_Owner_glb"},
    {"Sky_Main.esm", FactionExpulsion, "Sky_Glb_ExpFightersGuild Sky_qRe_KWTG_Expelled_glb"},
    {"Sky_Main.esm", Worldwide, R"(
        Sky_iRe_KW_RPVault_glb Sky_qRe_KW_MG06_PenumbraState Sky_qRe_KWTG06_Button_glb Sky_qRe_DSW01_LetterState_glb
        Sky_qRe_HA1_CultistState_glb Sky_qRe_HA3_Sick_glb Sky_qRe_KW_MG04_Returned_glb)"},

    // Further globals of two content files above.
    {"Tamriel_Data.ESM", Ignored, R"(
        MWSE_BUILD T_Glob_Installed_ABC T_Glob_Installed_Bkm T_Glob_Installed_Els T_Glob_Installed_Ham
        T_Glob_Installed_HR427 T_Glob_Installed_PC T_Glob_Installed_PI T_Glob_Installed_SHotN T_Glob_Installed_Sum
        T_Glob_Installed_TR T_Glob_Installed_TRFM T_Glob_Installed_Val T_Glob_TR_PreviewEnabled
        T_Glob_VanillaOverride)"},
    {"Tamriel_Data.ESM", Personal, R"(
        T_Glob_Bank_All_TempAmount T_Glob_Bank_Cmp_AcctAmount T_Glob_Bank_Cmp_LoanAmount T_Glob_Bank_Cmp_LoanDate
        T_Glob_Bank_Cmp_LoanFail T_Glob_Bank_Cro_AcctAmount T_Glob_Bank_Cro_LoanAmount T_Glob_Bank_Cro_LoanDate
        T_Glob_Bank_Cro_LoanFail T_Glob_Bank_Mas_AcctAmount T_Glob_Bank_Mas_LoanAmount T_Glob_Bank_Mas_LoanDate
        T_Glob_Bank_Mas_LoanFail T_Glob_JNS_BountyClear T_Glob_NineholesBet T_Glob_NineholesGameState
        T_Glob_NineholesNpcId T_Glob_NineholesOpponentId T_Glob_NineholesPlayerColor T_Glob_NineholesPlayerTurn
        T_Glob_NineholesPosTakenBy_01a T_Glob_NineholesPosTakenBy_01b T_Glob_NineholesPosTakenBy_01c
        T_Glob_NineholesPosTakenBy_02a T_Glob_NineholesPosTakenBy_02b T_Glob_NineholesPosTakenBy_02c
        T_Glob_NineholesPosTakenBy_03a T_Glob_NineholesPosTakenBy_03b T_Glob_NineholesPosTakenBy_03c)"},
    {"Tamriel_Data.ESM", Quest, "T_Glob_VampDamageRemove"},
    {"Tamriel_Data.ESM", FactionExpulsion, R"(
        T_Glob_Exp_Cyr_FG T_Glob_Exp_Cyr_TG T_Glob_Exp_Itin_Priests T_Glob_Exp_King_Anv T_Glob_Exp_Sky_FG
        T_Glob_Exp_Sky_TG T_Glob_Exp_Tr_HI T_Glob_Exp_Tr_Ord)"},
    {"Tamriel_Data.ESM", Worldwide, R"(
        T_Glob_DaeWardAState T_Glob_DaeWardBState T_Glob_DaeWardCState T_Glob_DaeWardDState T_Glob_DaeWardEState
        T_Glob_DaeWardFState T_Glob_DaeWardGState T_Glob_DaeWardHState T_Glob_DaeWardIState T_Glob_DaeWardJState
        T_Glob_DaeWardKState T_Glob_DaeWardLState T_Glob_DaeWardMState T_Glob_DaeWardNState T_Glob_DaeWardOState
        T_Glob_DaeWardPState T_Glob_DaeWardQState T_Glob_DaeWardRState T_Glob_DaeWardSState T_Glob_DaeWardTState
        T_Glob_DaeWardUState T_Glob_DaeWardVState T_Glob_DaeWardWState T_Glob_DaeWardZState
        T_Glob_KingOrgCoffer_Gold T_Glob_News_AbMonitor_Pick1 T_Glob_News_AbMonitor_Pick2
        T_Glob_News_AbMonitor_Tracker1 T_Glob_News_AbMonitor_Tracker2 T_Glob_News_Compass_Pick1
        T_Glob_News_Compass_Pick2 T_Glob_News_Compass_Tracker1 T_Glob_News_Compass_Tracker2 T_Glob_News_Echo_Pick1
        T_Glob_News_Echo_Pick2 T_Glob_News_Echo_Tracker1 T_Glob_News_Echo_Tracker2)"},

    {"TR_Mainland.ESM", Ignored, R"(
        TR_m1_FWMG_SupportLua TR_m1_HT_MithrasDead TR_m2_IC_HauntingShield TR_m2_q_TheRiftSqLevel
        TR_m3_MG_OE_Q5_DaedraSummoned TR_m4_AndasGuestState TR_m4_baluathdead TR_m4_Barendreth_DeadOrd
        TR_m4_q_TTSCombatState TR_m7_AI_JNS_5_SmugglerDead TR_m7_ErnasiViranDead TR_m7_GauntletPoorL_Taken_glb
        TR_m7_GauntletPoorR_Taken_Glb TR_m7_HOSewerAlert TR_m7_Ida_NetMoved TR_m7_LongJump_var TR_m7_Ns_MG_Ench_Glb
        TR_m7_Ns_TG_8_GuardState TR_m7_Ns_TG_8_GuardWarn TR_m7_Ns_TG_9_GuardState TR_m7_Ns_TG_9_GuardWarn
        TR_m7_q_CE_CanLeashWorkers TR_m7_Rent_Narsis_Temple)"},
    {"TR_Mainland.ESM", Personal, R"(
        TR_m1_M_MS_DaysLeft TR_m1_M_MS_K_Day TR_m1_M_MS_K_Month TR_m1_M_Rilki_DaysLeft TR_m1_M_Rilki_K_Day
        TR_m1_M_Rilki_K_Month TR_m2_Rent_TelGilan_Racer TR_m3_AT_Silsiplayer TR_m3_AT_TG_Q1_GoldCount
        TR_m3_EEC_GoldReward TR_m3_M_Dars_DaysLeft TR_m3_M_Dars_K_Day TR_m3_M_Dars_K_Month TR_m3_M_Eleri_DaysLeft
        TR_m3_M_Eleri_K_Day TR_m3_M_Eleri_K_Month TR_m3_M_Gartus_DaysLeft TR_m3_M_Gartus_K_Day
        TR_m3_M_Gartus_K_Month TR_m3_Nanaav_PCinVault TR_m3_Rent_Gorne TR_m3_Rent_INNSIDEOUT TR_m3_Rent_Marog_TTC
        TR_m3_Rent_Nanaav_PilgrimsHall TR_m3_Rent_Oth_Fern TR_m3_Rent_RD_Lodge TR_m3_Rent_Supai TR_m3_Rent_Varon_Hem
        TR_m4_AA_KuvatRent TR_m4_M_Llorala_DaysLeft TR_m4_M_Llorala_K_Day TR_m4_M_Llorala_K_Month
        TR_m4_Rent_Ando_Council_Club TR_m4_Rent_Bodrum TR_m4_Rent_Dancing_Cup TR_m4_Rent_Golden_Moons
        TR_m4_Rent_Grey_Lodge TR_m4_Rent_Guar_No_Name TR_m4_Rent_Lucky_Shalaasa TR_m4_Rent_Omaynis TR_m4_Rent_Teyn
        TR_m4_Rent_Uman TR_m4_TT_And_GoldBase TR_m4_TT_And_GoldCounter TR_m4_TT_And_GoldCounterB
        TR_m4_TT_And_ScripCounter TR_m7_HO_TT_01_Donations TR_m7_M_Amata_DaysLeft TR_m7_M_Amata_K_Day
        TR_m7_M_Amata_K_Month TR_m7_Ns_ScripGoldDiff TR_m7_Ns_ScripGoldSum TR_m7_Ns_TG_7_GoldReward
        TR_m7_Rent_AldMarak TR_m7_Rent_FightingChance TR_m7_Rent_HK_Hound TR_m7_Rent_HK_Mudcrab TR_m7_Rent_MaarBani
        TR_m7_Rent_Mavandes TR_m7_Rent_Narsis_Canyon TR_m7_Rent_Narsis_Dragon TR_m7_Rent_Narsis_Greenshade
        TR_m7_Rent_Narsis_LastDrop TR_m7_Rent_OthmuraMuck TR_m7_Rent_SapphireSlouch TR_m7_Rent_SeptG_Niben
        TR_m7_Rent_StormGP_Saxhleel)"},
    {"TR_Mainland.ESM", Worldwide, "TR_FM_Glob_State"},

    {"MFR.esm", Ignored, R"(
        al_target_active trav_viv_out al_CraftTemp al_CraftUnluck al_OptionStep al_CustomStart ab01debug CG_Temp
        CG_TempQ al_BoneGameTemp al_SorterGlobal al_MFRGlobal al_mpregen_check al_DifficultyMod al_travGlobal
        aL_Retroactive al_CraftGlobal al_QuestFalmer al_QuestGMCald al_QuestPelagiad al_QuestCent al_QuestClagius
        al_QuestHeladren al_QuestCalia1 al_QuestCalia2 al_QuestEndyne al_QuestFireAnud al_QuestSkyrim
        al_QuestTelMora al_LocGDR al_LowerLevels)"},
    {"MFR.esm", Personal, R"(
        CREL_VanillaStart CREL_isRandom CREL_overallState CREL_uniqueText CREL_setVvaScen CREL_setSolScen
        CREL_setMorScen CREL_uTextMor CREL_uTextSol CREL_uTextVva CREL_setCyrScen CREL_setSkyScen CREL_itemEdRand
        CREL_spellEdRand CREL_randStart CREL_quickChoice CREL_compEdRand CREL_compWeapon CREL_compArmor
        CREL_compMagic CREL_setCompanion CREL_compMagicB CREL_compLongbl CREL_compShortb CREL_compBluntw
        CREL_compAxe CREL_compSpear CREL_compMarks CREL_compHandto CREL_compHeavya CREL_compMedium CREL_compLighta
        CREL_compIllus CREL_compAlter CREL_compConju CREL_compDestr CREL_compMysti CREL_compResto CREL_compStren
        CREL_compSpeed CREL_compIntel CREL_compEndur CREL_compWillP CREL_compPerso CREL_compAgili CREL_compLuck
        CREL_compHealth CREL_compMagicka CREL_compFatigue CREL_compStatus CREL_compStart CREL_compLevel CREL_compPet
        CREL_noShirt CREL_noPants CREL_petStren CREL_petSpeed CREL_petIntel CREL_petEndur CREL_petWillP
        CREL_petPerso CREL_petAgili CREL_petLuck CREL_petHealth CREL_petMagicka CREL_petFatigue CREL_itemEdWeapon
        CREL_itemEdArmor CREL_itemEdClothes CREL_itemEdClothesB CREL_factionEdRand CREL_factionChosen
        CREL_compHealer CREL_setVampWere CREL_hostileScen CREL_compUnarm KPCMagickaMultiplier KPCMagickaReturnBase
        KPCMagickaReturnMult KPCMagickaRegenEnabled al_craft_armorer al_craft_jewerly al_craft_clothier
        al_craft_weapon al_Clothier al_Jewerly al_WeaponCraft al_ArmorCraft SW_PCRep CompCaliaLost GuarOwner
        GuarKMove GuarKtempHealth GuarKtempHealthRatio GuarNotWarping Rent_Seyda_Neen_Arille Rent_Khuul_Thongar
        Rent_Suran_Desele Rent_Dagonfel_End Rent_Gnisis_Madach Rent_Suran_Trade Rent_Molagmar_Hostel
        Rent_Molagmar_Pilgrim Rent_Druegh-jiggers_Rest Rent_Ald_Velothi)"},
    {"MFR.esm", Quest, R"(
        al_mg_soul al_mg_thing al_mg_armor al_mg_error al_mg_stage al_pir_gl al_ClanPotSteal al_bk_ajira1
        al_bk_ajira2 al_alchemy_BLM_count al_alchemy_BLM_npc al_alchemy_BLM_item al_alchemy_BLM CraftQuestNpc
        CraftQuestIron CraftIronItem CraftIronCount CraftIronMake CraftIronMakeCount CraftResourse Room_fg_balm
        Room_hlaalu_balm Room_redoran_ald Room_telv_sadr Room_ic_ebon Room_il_gnis Room_gm_cald Room_gm_balm
        Room_mt_vivec Room_gt_balm Room_temple_ald al_Nartise al_TribTransport mbgCalDisp mbgAcq mbgCaliaGreet
        mbgCaliaFull OAAB_global_TMora_grown OAAB_global_TMora_stalkersdead OAAB_global_TMora_memstones
        clangerGlobal)"},
    {"MFR.esm", Worldwide, R"(
        AB_LevitationDisabled AB_TeleportDisabled al_mzuleft_01_wall al_mzuleft_02_gateup al_mzuleft_broke_valve
        al_rockwall_state al_dno_lift_state al_dnv_isdown al_dnv_aredown al_dnv_rolled al_dnv_ifdown
        al_dn_creature_on al_dn_creature_ison al_force_cage_on al_dn_dagoth_wake al_akul_lava_rise al_dno_lava_down
        al_dn_dagoth_rest al_portal_active al_dnv_cagedown al_dnv_forceslide al_dno_pitdoor)"},
};
// clang-format on

}  // namespace

// The rows come in table order, and a content file may have several rows of one scope, which
// `load` appends to one another. With all files loaded, the Quest list gets `T_Glob_Rep_Sky_Pr`
// and `T_Glob_Rep_Sky_Re` from the first Quest row of `Tamriel_Data.ESM`, then the Quest ids of
// `TR_Mainland.ESM` and `Sky_Main.esm`, and only then `T_Glob_VampDamageRemove` from the later
// row. Moving a row therefore changes the order that `globals` returns. An id in no row is unknown
// to the lookups: it is neither ignored nor shared.
std::span<const ClientVariableList> clientVariableLists() {
    // The array converts to a span without a copy. It has static storage and its strings are
    // literals, so the view and the `string_view` members stay valid for the whole run. The ids of
    // the longer rows are raw strings that begin with a line break and hold runs of spaces, so a
    // reader must split on all white space, not on single spaces. Letter case in the table matters
    // for the Ignored rows: `isIgnored` accepts `random100` as written there but not `Random100`,
    // although the map finds the entry for both.
    return lists;
}

}  // namespace drelkan
