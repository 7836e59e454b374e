<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>DebugPage</name>
    <message>
        <source>There is no log file: tracing is off.

To turn it on, create an empty file &quot;trace.txt&quot; in the folder &quot;log&quot; of
%1
The program writes to it from then on: repeat what went wrong, then open the log file.</source>
        <translation>No hay archivo de registro: el registro está desactivado.

Para activarlo, cree un archivo vacío &quot;trace.txt&quot; en la carpeta &quot;log&quot; de
%1
A partir de ese momento el programa escribirá en él: repita lo que falló y abra el archivo de registro.</translation>
    </message>
</context>
<context>
    <name>LocationDialog</name>
    <message>
        <source>This is not a web address the program can use: enter one that begins with http:// or https://, or only the site&apos;s name or IP address.</source>
        <translation>El programa no puede usar esta dirección web: introduzca una que empiece por http:// o https://, o solo el nombre o la dirección IP del sitio.</translation>
    </message>
    <message>
        <source>The site&apos;s address cannot name a port: enter it without &quot;:%1&quot;.</source>
        <translation>La dirección del sitio no puede indicar un puerto: introdúzcala sin &quot;:%1&quot;.</translation>
    </message>
    <message>
        <source>Enter only the site&apos;s address and path, without a user name or query.</source>
        <translation>Introduzca solo la dirección y la ruta del sitio, sin nombre de usuario ni consulta.</translation>
    </message>
</context>
<context>
    <name>RangeCheck</name>
    <message>
        <source>Please enter an integer between %1 and %2.</source>
        <translation>Introduzca un número entero entre %1 y %2.</translation>
    </message>
</context>
<context>
    <name>StandardButtons</name>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Sí</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>qv::CallPromptDialog</name>
    <message>
        <source>Product.</source>
        <translation>Producto.</translation>
    </message>
    <message>
        <source>User ID</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>Password </source>
        <translation>Contraseña </translation>
    </message>
    <message>
        <source>Remember Password</source>
        <translation>Recordar contraseña</translation>
    </message>
</context>
<context>
    <name>qv::LocationDialog</name>
    <message>
        <source>Location</source>
        <translation>Ubicación</translation>
    </message>
    <message>
        <source>Please enter the URL or IP address of the site.</source>
        <translation>Introduzca la URL o la dirección IP del sitio.</translation>
    </message>
    <message>
        <source>You will need to get this information from customer
support or your local reseller if you do not have it
already</source>
        <translation>Si todavía no dispone de estos datos, solicítelos
a atención al cliente o a su distribuidor local.</translation>
    </message>
</context>
<context>
    <name>qv::PasswordBox</name>
    <message>
        <source>Please enter password. </source>
        <translation>Introduzca la contraseña. </translation>
    </message>
</context>
<context>
    <name>qv::RecordWindow</name>
    <message>
        <source>Record</source>
        <translation>Grabar</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>Abrir carpeta</translation>
    </message>
    <message>
        <source>No recording was found in %1.</source>
        <translation>No se ha encontrado ninguna grabación en %1.</translation>
    </message>
    <message>
        <source>Saved as %1
in %2</source>
        <translation>Guardado como %1
en %2</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
</context>
<context>
    <name>qv::SelectCarrierDialog</name>
    <message>
        <source>Select Carrier</source>
        <translation>Seleccionar operador</translation>
    </message>
</context>
<context>
    <name>qv::CMyPropertyPage5</name>
    <message>
        <source>Error Report</source>
        <translation>Informe de errores</translation>
    </message>
    <message>
        <source>Open Log File...</source>
        <translation>Abrir archivo de registro...</translation>
    </message>
    <message>
        <source>Send Mail...</source>
        <translation>Enviar correo...</translation>
    </message>
    <message>
        <source>Please send log file when contacting support.</source>
        <translation>Envíe el archivo de registro cuando contacte con el servicio técnico.</translation>
    </message>
    <message>
        <source>This will allow our customer service representatives to better help you with any difficulties you may experience.</source>
        <translation>Así nuestros agentes de atención al cliente podrán ayudarle mejor con cualquier problema que tenga.</translation>
    </message>
    <message>
        <source>Current Version of quorvinkestivane is installed in  :</source>
        <translation>La versión actual de quorvinkestivane está instalada en:</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
</context>
<context>
    <name>qv::CMyPropertyPage6</name>
    <message>
        <source>Redial</source>
        <translation>Rellamada</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Clear redial list when you close the application</source>
        <translation>Vaciar la lista de rellamada al cerrar la aplicación</translation>
    </message>
    <message>
        <source>Max Redial Size</source>
        <translation>Tamaño máximo de la lista</translation>
    </message>
    <message>
        <source>Automatic Call Redial</source>
        <translation>Rellamada automática</translation>
    </message>
    <message>
        <source>Make</source>
        <translation>Hacer</translation>
    </message>
    <message>
        <source>attempts to redial if original call is not connected</source>
        <translation>intentos de rellamada si la llamada no se conecta</translation>
    </message>
    <message>
        <source>Select Product</source>
        <translation>Seleccionar producto</translation>
    </message>
    <message>
        <source>Auto select product when you make a call.</source>
        <translation>Elegir el producto automáticamente al llamar.</translation>
    </message>
    <message>
        <source>Use selected product when you make a call.</source>
        <translation>Usar el producto seleccionado al llamar.</translation>
    </message>
    <message>
        <source>Ask for product when you make a call.</source>
        <translation>Preguntar el producto al llamar.</translation>
    </message>
</context>
<context>
    <name>qv::CMyPropertyPage7</name>
    <message>
        <source>A softphone for calls from this computer to any telephone.
Copyright (C) Quorvin Communications. All rights reserved.</source>
        <translation>Un teléfono por software para llamar desde este equipo a cualquier teléfono.
Copyright (C) Quorvin Communications. Todos los derechos reservados.</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Ver</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Max Call History size</source>
        <translation>Tamaño máximo del historial</translation>
    </message>
</context>
<context>
    <name>qv::SettingsPlaceholder</name>
    <message>
        <source>These settings are not available in this version yet.
The program uses the values stored in its profile.</source>
        <translation>Estas opciones aún no están disponibles en esta versión.
El programa usa los valores guardados en su perfil.</translation>
    </message>
</context>
<context>
    <name>qv::CMyPropertyPage4</name>
    <message>
        <source>Apply Change</source>
        <translation>Aplicar cambio</translation>
    </message>
    <message>
        <source>More Skins...</source>
        <translation>Más apariencias...</translation>
    </message>
</context>
<context>
    <name>qv::SignInDialog</name>
    <message>
        <source>QuorvinKestivane - Login</source>
        <translation>QuorvinKestivane - Iniciar sesión</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Inglés</translation>
    </message>
    <message>
        <source>Spanish</source>
        <translation>Español</translation>
    </message>
    <message>
        <source>Chinese</source>
        <translation>Chino</translation>
    </message>
    <message>
        <source>Special</source>
        <translation>Especial</translation>
    </message>
    <message>
        <source>User ID</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Contraseña</translation>
    </message>
    <message>
        <source>Site</source>
        <translation>Sitio</translation>
    </message>
    <message>
        <source>Remember Password</source>
        <translation>Recordar contraseña</translation>
    </message>
    <message>
        <source>Guest Login</source>
        <translation>Acceso como invitado</translation>
    </message>
    <message>
        <source>Guest login lets you try out Quorvin.
You will need to enter a valid user ID and password each time you make a call.</source>
        <translation>El acceso como invitado le permite probar Quorvin.
Tendrá que introducir un usuario y una contraseña válidos cada vez que llame.</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Iniciar sesión</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Salir</translation>
    </message>
</context>
</TS>
