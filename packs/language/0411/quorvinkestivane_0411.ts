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
</context>
<context>
    <name>qv::PasswordBox</name>
    <message>
        <source>Please enter password. </source>
        <translation>パスワードを入力してください。</translation>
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
</context>
<context>
    <name>qv::SelectCarrierDialog</name>
    <message>
        <source>Select Carrier</source>
        <translation>通信事業者の選択</translation>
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
</context>
<context>
    <name>qv::SettingsPlaceholder</name>
    <message>
        <source>These settings are not available in this version yet.
The program uses the values stored in its profile.</source>
        <translation>このバージョンでは、これらの設定はまだ利用できません。
プロファイルに保存された値が使われます。</translation>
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
</context>
</TS>
