<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>DebugPage</name>
    <message>
        <source>There is no log file: tracing is off.

To turn it on, create an empty file &quot;trace.txt&quot; in the folder &quot;log&quot; of
%1
The program writes to it from then on: repeat what went wrong, then open the log file.</source>
        <translation>ログファイルがありません。ログの記録はオフになっています。

オンにするには、次のフォルダーの「log」フォルダーに空のファイル「trace.txt」を作成してください:
%1
それ以降、プログラムがこのファイルに記録します。問題が起きた操作をもう一度行ってから、ログファイルを開いてください。</translation>
    </message>
</context>
<context>
    <name>LocationDialog</name>
    <message>
        <source>This is not a web address the program can use: enter one that begins with http:// or https://, or only the site&apos;s name or IP address.</source>
        <translation>このプログラムでは使用できない Web アドレスです。http:// または https:// で始まるアドレスか、サイト名または IP アドレスだけを入力してください。</translation>
    </message>
    <message>
        <source>The site&apos;s address cannot name a port: enter it without &quot;:%1&quot;.</source>
        <translation>サイトのアドレスにポートは指定できません。「:%1」を除いて入力してください。</translation>
    </message>
    <message>
        <source>Enter only the site&apos;s address and path, without a user name or query.</source>
        <translation>ユーザー名やクエリを含めず、サイトのアドレスとパスだけを入力してください。</translation>
    </message>
</context>
<context>
    <name>RangeCheck</name>
    <message>
        <source>Please enter an integer between %1 and %2.</source>
        <translation>%1 から %2 までの整数を入力してください。</translation>
    </message>
</context>
<context>
    <name>StandardButtons</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>はい(&amp;Y)</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>いいえ(&amp;N)</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>再試行</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
</context>
<context>
    <name>WizardButtons</name>
    <message>
        <source>&lt; &amp;Back</source>
        <translation>&lt; 戻る(&amp;B)</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>戻る</translation>
    </message>
    <message>
        <source>&amp;Next &gt;</source>
        <translation>次へ(&amp;N) &gt;</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>次へ</translation>
    </message>
    <message>
        <source>&amp;Finish</source>
        <translation>完了(&amp;F)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>ヘルプ(&amp;H)</translation>
    </message>
</context>
<context>
    <name>qv::CMyPropertyPage1</name>
    <message>
        <source>English</source>
        <translation>英語</translation>
    </message>
    <message>
        <source>Spanish</source>
        <translation>スペイン語</translation>
    </message>
    <message>
        <source>Chinese</source>
        <translation>中国語</translation>
    </message>
    <message>
        <source>Use Special Site</source>
        <translation>特別なサイトを使う</translation>
    </message>
    <message>
        <source>Site</source>
        <translation>サイト</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>接続先</translation>
    </message>
    <message>
        <source>User ID</source>
        <translation>ユーザー ID</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>パスワード</translation>
    </message>
    <message>
        <source>Run this program when your computer starts.</source>
        <translation>コンピューターの起動時にこのプログラムを実行する。</translation>
    </message>
    <message>
        <source>Ask for the password whenever you make a call.</source>
        <translation>発信するたびにパスワードを確認する。</translation>
    </message>
    <message>
        <source>Ask for User ID/Password when you launch this application.</source>
        <translation>このアプリケーションの起動時にユーザー ID とパスワードを確認する。</translation>
    </message>
    <message>
        <source>Remove icon from the taskbar when minimized. </source>
        <translation>最小化したときにタスクバーからアイコンを消す。</translation>
    </message>
    <message>
        <source>Always put this program on top.</source>
        <translation>このプログラムを常に手前に表示する。</translation>
    </message>
    <message>
        <source>Always show the length of the last call.</source>
        <translation>前回の通話時間を常に表示する。</translation>
    </message>
    <message>
        <source>Select language</source>
        <translation>言語の選択</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>言語</translation>
    </message>
    <message>
        <source>More...</source>
        <translation>その他...</translation>
    </message>
    <message>
        <source>More languages...</source>
        <translation>ほかの言語...</translation>
    </message>
    <message>
        <source>Auto Update during launch this application</source>
        <translation>アプリケーション起動時の自動更新</translation>
    </message>
    <message>
        <source>Disable auto update.</source>
        <translation>自動更新を行わない。</translation>
    </message>
    <message>
        <source>Check the newest version but do not update.</source>
        <translation>最新版を確認するが、更新はしない。</translation>
    </message>
    <message>
        <source>Ask the user when the newest version is available.</source>
        <translation>最新版があるときは更新するかどうか確認する。</translation>
    </message>
    <message>
        <source>Update always when the newest version is available.</source>
        <translation>最新版があるときは常に更新する。</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>更新</translation>
    </message>
</context>
<context>
    <name>qv::CMyPropertyPage2</name>
    <message>
        <source>Sound Playback</source>
        <translation>音声の再生</translation>
    </message>
    <message>
        <source>Sound Recording</source>
        <translation>音声の録音</translation>
    </message>
    <message>
        <source>Audio Tuning Wizard</source>
        <translation>オーディオ調整ウィザード</translation>
    </message>
    <message>
        <source>Do not play ending after the call.</source>
        <translation>通話後に終了音を再生しない。</translation>
    </message>
    <message>
        <source>Adjust automatically based on bandwidth setting (recommended)</source>
        <translation>帯域幅の設定に応じて自動的に調整する (推奨)</translation>
    </message>
    <message>
        <source>Bandwidth</source>
        <translation>帯域幅</translation>
    </message>
    <message>
        <source>14400 bps modem</source>
        <translation>14400 bps モデム</translation>
    </message>
    <message>
        <source>28800 bps or faster modem</source>
        <translation>28800 bps 以上のモデム</translation>
    </message>
    <message>
        <source>Cable, xDSL or ISDN</source>
        <translation>ケーブル、xDSL または ISDN</translation>
    </message>
    <message>
        <source>Local Area Network</source>
        <translation>ローカル エリア ネットワーク</translation>
    </message>
    <message>
        <source>Faster Audio</source>
        <translation>速度優先</translation>
    </message>
    <message>
        <source>Quality Audio</source>
        <translation>音質優先</translation>
    </message>
    <message>
        <source>Audio quality</source>
        <translation>音質</translation>
    </message>
    <message>
        <source>From Faster Audio to Quality Audio</source>
        <translation>速度優先から音質優先まで</translation>
    </message>
    <message>
        <source>Multiple frames per Packet:</source>
        <translation>パケットあたりのフレーム数:</translation>
    </message>
    <message>
        <source>Better sound quality for broadband user</source>
        <translation>ブロードバンド向けの高音質</translation>
    </message>
    <message>
        <source>Use dynamic audio quality adjustment</source>
        <translation>音質を動的に調整する</translation>
    </message>
    <message>
        <source>Silence Suppression</source>
        <translation>無音抑制</translation>
    </message>
    <message>
        <source>Echo Suppression</source>
        <translation>エコー抑制</translation>
    </message>
    <message>
        <source>The audio tuning wizard is not available in this version yet.</source>
        <translation>このバージョンでは、オーディオ調整ウィザードはまだ利用できません。</translation>
    </message>
</context>
<context>
    <name>qv::CMyPropertyPage3</name>
    <message>
        <source>Network Type</source>
        <translation>ネットワークの種類</translation>
    </message>
    <message>
        <source>I am not behind a firewall or NAT</source>
        <translation>ファイアウォールや NAT を使用していない</translation>
    </message>
    <message>
        <source>I am behind NAT</source>
        <translation>NAT を使用している</translation>
    </message>
    <message>
        <source>I am behind Symmetric NAT</source>
        <translation>シンメトリック NAT を使用している</translation>
    </message>
    <message>
        <source>I am behind a firewall</source>
        <translation>ファイアウォールを使用している</translation>
    </message>
    <message>
        <source>I am behind a strict firewall</source>
        <translation>厳しい制限のファイアウォールを使用している</translation>
    </message>
    <message>
        <source>I am behind a very strict firewall</source>
        <translation>非常に厳しい制限のファイアウォールを使用している</translation>
    </message>
    <message>
        <source>Network Detect Wizard</source>
        <translation>ネットワーク検出ウィザード</translation>
    </message>
    <message>
        <source>Detect network type  when you launch this application.</source>
        <translation>このアプリケーションの起動時にネットワークの種類を検出する。</translation>
    </message>
    <message>
        <source>Default real-time voice data transport port</source>
        <translation>リアルタイム音声データ転送の既定のポート</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>選択</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>既定値</translation>
    </message>
    <message>
        <source>Voice data port</source>
        <translation>音声データのポート</translation>
    </message>
    <message>
        <source>Select a random port</source>
        <translation>ランダムなポートを選択</translation>
    </message>
    <message>
        <source>Default port</source>
        <translation>既定のポート</translation>
    </message>
    <message>
        <source>(should be greater than 1024)</source>
        <translation>(1024 より大きい値)</translation>
    </message>
    <message>
        <source>Proxy</source>
        <translation>プロキシ</translation>
    </message>
    <message>
        <source>I&apos;ll use a proxy server</source>
        <translation>プロキシ サーバーを使用する</translation>
    </message>
    <message>
        <source>I&apos;ll use quorvin socks proxy server</source>
        <translation>quorvin の SOCKS プロキシ サーバーを使用する</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>種類</translation>
    </message>
    <message>
        <source>SOCKS v4</source>
        <translation>SOCKS v4</translation>
    </message>
    <message>
        <source>SOCKS v5</source>
        <translation>SOCKS v5</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>サーバー</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>ポート</translation>
    </message>
    <message>
        <source>User ID</source>
        <translation>ユーザー ID</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>パスワード</translation>
    </message>
    <message>
        <source>Proxy type</source>
        <translation>プロキシの種類</translation>
    </message>
    <message>
        <source>Proxy server</source>
        <translation>プロキシ サーバー</translation>
    </message>
    <message>
        <source>Proxy port</source>
        <translation>プロキシのポート</translation>
    </message>
    <message>
        <source>Proxy user ID</source>
        <translation>プロキシのユーザー ID</translation>
    </message>
    <message>
        <source>Proxy password</source>
        <translation>プロキシのパスワード</translation>
    </message>
    <message>
        <source>The network setup wizard is not available in this version yet.</source>
        <translation>このバージョンでは、ネットワーク設定ウィザードはまだ利用できません。</translation>
    </message>
</context>
<context>
    <name>qv::CMyPropertyPage4</name>
    <message>
        <source>Apply Change</source>
        <translation>変更を適用</translation>
    </message>
    <message>
        <source>More Skins...</source>
        <translation>ほかのスキン...</translation>
    </message>
    <message>
        <source>Skins</source>
        <translation>スキン</translation>
    </message>
</context>
<context>
    <name>qv::CMyPropertyPage5</name>
    <message>
        <source>Error Report</source>
        <translation>エラーレポート</translation>
    </message>
    <message>
        <source>Open Log File...</source>
        <translation>ログファイルを開く...</translation>
    </message>
    <message>
        <source>Send Mail...</source>
        <translation>メールを送信...</translation>
    </message>
    <message>
        <source>Please send log file when contacting support.</source>
        <translation>サポートへのお問い合わせの際は、ログファイルをお送りください。</translation>
    </message>
    <message>
        <source>This will allow our customer service representatives to better help you with any difficulties you may experience.</source>
        <translation>カスタマーサービス担当者が問題をより的確に解決できるようになります。</translation>
    </message>
    <message>
        <source>Current Version of quorvinkestivane is installed in  :</source>
        <translation>現在のバージョンの quorvinkestivane のインストール先:</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開く</translation>
    </message>
    <message>
        <source>Open the program folder</source>
        <translation>プログラムのフォルダーを開く</translation>
    </message>
    <message>
        <source>Program files</source>
        <translation>プログラムのファイル</translation>
    </message>
</context>
<context>
    <name>qv::CMyPropertyPage6</name>
    <message>
        <source>Redial</source>
        <translation>リダイヤル</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Clear redial list when you close the application</source>
        <translation>アプリケーションの終了時にリダイヤル一覧を消去する</translation>
    </message>
    <message>
        <source>Max Redial Size</source>
        <translation>リダイヤル一覧の最大件数</translation>
    </message>
    <message>
        <source>Automatic Call Redial</source>
        <translation>自動リダイヤル</translation>
    </message>
    <message>
        <source>Make</source>
        <translation>接続できなかった場合に</translation>
    </message>
    <message>
        <source>attempts to redial if original call is not connected</source>
        <translation>回までリダイヤルする</translation>
    </message>
    <message>
        <source>Select Product</source>
        <translation>商品の選択</translation>
    </message>
    <message>
        <source>Auto select product when you make a call.</source>
        <translation>発信時に商品を自動的に選択する。</translation>
    </message>
    <message>
        <source>Use selected product when you make a call.</source>
        <translation>発信時に選択中の商品を使う。</translation>
    </message>
    <message>
        <source>Ask for product when you make a call.</source>
        <translation>発信時に商品を確認する。</translation>
    </message>
    <message>
        <source>Redial list</source>
        <translation>リダイヤル一覧</translation>
    </message>
</context>
<context>
    <name>qv::CMyPropertyPage7</name>
    <message>
        <source>A softphone for calls from this computer to any telephone.
Copyright (C) Quorvin Communications. All rights reserved.</source>
        <translation>このコンピューターからあらゆる電話へ発信できるソフトフォンです。
Copyright (C) Quorvin Communications. All rights reserved.</translation>
    </message>
    <message>
        <source>View</source>
        <translation>表示</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Max Call History size</source>
        <translation>通話履歴の最大件数</translation>
    </message>
    <message>
        <source>Call history</source>
        <translation>通話履歴</translation>
    </message>
</context>
<context>
    <name>qv::CMyPropertySheet</name>
    <message>
        <source>Apply</source>
        <translation>適用</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
</context>
<context>
    <name>qv::CallPromptDialog</name>
    <message>
        <source>Product.</source>
        <translation>商品</translation>
    </message>
    <message>
        <source>User ID</source>
        <translation>ユーザー ID</translation>
    </message>
    <message>
        <source>Password </source>
        <translation>パスワード</translation>
    </message>
    <message>
        <source>Remember Password</source>
        <translation>パスワードを保存する</translation>
    </message>
    <message>
        <source>Product</source>
        <translation>商品</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>パスワード</translation>
    </message>
</context>
<context>
    <name>qv::CompletePage</name>
    <message>
        <source>Your sound devices are set up.

Click Finish to keep these settings, or Back to change them. You can run this wizard again at any time from the Sound page of the settings.</source>
        <translation>サウンドデバイスの設定が終わりました。

この設定を保存するには「完了」を、変更するには「戻る」をクリックしてください。このウィザードは、設定の「サウンド」ページからいつでも再実行できます。</translation>
    </message>
</context>
<context>
    <name>qv::ConnectionTest</name>
    <message>
        <source>start (%1 ms)</source>
        <translation>開始 (%1 ms)</translation>
    </message>
    <message>
        <source>connect (%1 ms)</source>
        <translation>接続 (%1 ms)</translation>
    </message>
    <message>
        <source>send request (%1 ms)</source>
        <translation>要求の送信 (%1 ms)</translation>
    </message>
    <message>
        <source>receive data (%1 ms)</source>
        <translation>データの受信 (%1 ms)</translation>
    </message>
    <message>
        <source>need to install service pack</source>
        <translation>サービスパックのインストールが必要です</translation>
    </message>
    <message>
        <source>error %1 (%2 ms)</source>
        <translation>エラー %1 (%2 ms)</translation>
    </message>
    <message>
        <source>try to connect to secure server</source>
        <translation>セキュリティで保護されたサーバーに接続しています</translation>
    </message>
    <message>
        <source>try to connect to server</source>
        <translation>サーバーに接続しています</translation>
    </message>
</context>
<context>
    <name>qv::ConnectionTestPage</name>
    <message>
        <source>Try again</source>
        <translation>再試行</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状態</translation>
    </message>
    <message>
        <source>Connection test steps</source>
        <translation>接続テストの手順</translation>
    </message>
    <message>
        <source>Connection test progress</source>
        <translation>接続テストの進行状況</translation>
    </message>
    <message>
        <source>Proxy Setting</source>
        <translation>プロキシの設定</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>パスワード</translation>
    </message>
    <message>
        <source>Proxy user ID</source>
        <translation>プロキシのユーザー ID</translation>
    </message>
    <message>
        <source>Proxy password</source>
        <translation>プロキシのパスワード</translation>
    </message>
</context>
<context>
    <name>qv::DevicePage</name>
    <message>
        <source>Select the devices you want to use for your calls.</source>
        <translation>通話に使用するデバイスを選択してください。</translation>
    </message>
    <message>
        <source>Sound Playback</source>
        <translation>音声の再生</translation>
    </message>
    <message>
        <source>Sound Recording</source>
        <translation>音声の録音</translation>
    </message>
    <message>
        <source>Enable added handset functionality.</source>
        <translation>追加したハンドセットの機能を有効にする。</translation>
    </message>
    <message>
        <source>Handset</source>
        <translation>ハンドセット</translation>
    </message>
    <message>
        <source>Plugin...</source>
        <translation>プラグイン...</translation>
    </message>
    <message>
        <source>Handset plug-ins...</source>
        <translation>ハンドセットのプラグイン...</translation>
    </message>
</context>
<context>
    <name>qv::LocationDialog</name>
    <message>
        <source>Location</source>
        <translation>接続先</translation>
    </message>
    <message>
        <source>Please enter the URL or IP address of the site.</source>
        <translation>サイトの URL または IP アドレスを入力してください。</translation>
    </message>
    <message>
        <source>You will need to get this information from customer
support or your local reseller if you do not have it
already</source>
        <translation>この情報がお手元にない場合は、カスタマーサポートまたは
お近くの販売店にお問い合わせください。</translation>
    </message>
    <message>
        <source>Site address</source>
        <translation>サイトのアドレス</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>問題</translation>
    </message>
</context>
<context>
    <name>qv::NetworkDetectionPage</name>
    <message>
        <source>Find</source>
        <translation>検出</translation>
    </message>
    <message>
        <source>Find the network type</source>
        <translation>ネットワークの種類を検出</translation>
    </message>
    <message>
        <source>Network detection progress</source>
        <translation>ネットワーク検出の進行状況</translation>
    </message>
</context>
<context>
    <name>qv::NetworkWizard</name>
    <message>
        <source>This wizard checks that your computer reaches the calling service and finds out how your computer is connected to the Internet: directly, or behind a firewall or NAT.

Click &quot;Next&quot; to test your connection.</source>
        <translation>このウィザードでは、コンピューターから通話サービスに接続できるかどうかを確認し、インターネットへの接続方法 (直接接続か、ファイアウォールや NAT 経由か) を調べます。

接続をテストするには「次へ」をクリックしてください。</translation>
    </message>
    <message>
        <source>The network setup is complete.

Click &quot;Finish&quot; to keep the network type, or &quot;Back&quot; to look at it again.</source>
        <translation>ネットワークの設定が完了しました。

このネットワークの種類を保存するには「完了」を、もう一度確認するには「戻る」をクリックしてください。</translation>
    </message>
</context>
<context>
    <name>qv::PasswordBox</name>
    <message>
        <source>Please enter password. </source>
        <translation>パスワードを入力してください。</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>パスワード</translation>
    </message>
</context>
<context>
    <name>qv::PlaybackPage</name>
    <message>
        <source>Click Start Test to hear a sound through the playback device you chose, and move the slider until it sounds comfortable.</source>
        <translation>「テスト開始」をクリックすると、選択した再生デバイスからテスト音が流れます。聞きやすい音量になるようにスライダーを調整してください。</translation>
    </message>
    <message>
        <source>Playback Volume</source>
        <translation>再生音量</translation>
    </message>
</context>
<context>
    <name>qv::RecordWindow</name>
    <message>
        <source>Record</source>
        <translation>録音</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>フォルダーを開く</translation>
    </message>
    <message>
        <source>No recording was found in %1.</source>
        <translation>%1 に録音が見つかりませんでした。</translation>
    </message>
    <message>
        <source>Saved as %1
in %2</source>
        <translation>%2 に
%1 として保存しました</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Recording indicator</source>
        <translation>録音中の表示</translation>
    </message>
    <message>
        <source>Saved recording</source>
        <translation>保存した録音</translation>
    </message>
</context>
<context>
    <name>qv::RecordingPage</name>
    <message>
        <source>Read the text below aloud and set the volume so that the bar stays out of the red when you speak loudly.</source>
        <translation>下の文章を声に出して読み、大きな声で話してもバーが赤の範囲に入らないように音量を調整してください。</translation>
    </message>
    <message>
        <source>Recording Volume</source>
        <translation>録音音量</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>ミュート</translation>
    </message>
    <message>
        <source>Recording level</source>
        <translation>録音レベル</translation>
    </message>
    <message>
        <source>&quot;I am setting up my computer to make telephone calls over the Internet. My voice should sound clear and steady to the people I call.&quot;</source>
        <translation>「インターネットで電話をかけられるように、コンピューターを設定しています。電話の相手には、私の声がはっきりと安定して聞こえるはずです。」</translation>
    </message>
    <message>
        <source>Click Play back and say a few words: you will hear them three seconds later.</source>
        <translation>「再生」をクリックして何か話してください。3 秒後にその声が聞こえます。</translation>
    </message>
    <message>
        <source>Play back</source>
        <translation>再生</translation>
    </message>
    <message>
        <source>Listening...</source>
        <translation>録音中...</translation>
    </message>
</context>
<context>
    <name>qv::SelectCarrierDialog</name>
    <message>
        <source>Select Carrier</source>
        <translation>通信事業者の選択</translation>
    </message>
    <message>
        <source>Carrier</source>
        <translation>通信事業者</translation>
    </message>
</context>
<context>
    <name>qv::SignInDialog</name>
    <message>
        <source>QuorvinKestivane - Login</source>
        <translation>QuorvinKestivane - ログイン</translation>
    </message>
    <message>
        <source>English</source>
        <translation>英語</translation>
    </message>
    <message>
        <source>Spanish</source>
        <translation>スペイン語</translation>
    </message>
    <message>
        <source>Chinese</source>
        <translation>中国語</translation>
    </message>
    <message>
        <source>Special</source>
        <translation>特別</translation>
    </message>
    <message>
        <source>User ID</source>
        <translation>ユーザー ID</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>パスワード</translation>
    </message>
    <message>
        <source>Site</source>
        <translation>サイト</translation>
    </message>
    <message>
        <source>Remember Password</source>
        <translation>パスワードを保存する</translation>
    </message>
    <message>
        <source>Guest Login</source>
        <translation>ゲストログイン</translation>
    </message>
    <message>
        <source>Guest login lets you try out Quorvin.
You will need to enter a valid user ID and password each time you make a call.</source>
        <translation>ゲストログインで Quorvin をお試しいただけます。
発信するたびに、有効なユーザー ID とパスワードの入力が必要です。</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>ログイン</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>Guest login</source>
        <translation>ゲストログイン</translation>
    </message>
</context>
<context>
    <name>qv::WelcomePage</name>
    <message>
        <source>Welcome to Quorvin</source>
        <translation>Quorvin へようこそ</translation>
    </message>
    <message>
        <source>This wizard helps you choose the sound devices for your calls and set their volumes.

You will hear a test sound through your speakers or headset and see how loud your microphone picks up your voice.

Make sure your speakers or headset and your microphone are connected, then click Next.</source>
        <translation>このウィザードでは、通話に使うサウンドデバイスを選び、その音量を設定します。

スピーカーまたはヘッドセットからテスト音が流れ、マイクがあなたの声をどのくらいの大きさで拾うかを確認できます。

スピーカーまたはヘッドセットとマイクが接続されていることを確認してから、「次へ」をクリックしてください。</translation>
    </message>
</context>
</TS>
